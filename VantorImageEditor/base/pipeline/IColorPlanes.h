#pragma once

#include "base/pipeline/IOperator.h"
#include "tulmar/core/Function.h"

namespace Tulmar::Vantor::Pipeline {

/// An operator that can lend its stored colour planes to the operator after it, so that a computation over many
/// elements (the light mix) reads each of them once, in one pass, instead of having each copied into a bitmap of its
/// own first. What the planes give at zoom 1 is exactly what computeColor would give for the same region.
class IColorPlanes {
public:
    /// The R, G and B planes of each element in turn (three pointers an element, in the elements' order), each the
    /// whole data window row after row, `rowLength` values a row.
    using Use = Function<void(const Stack<const f32*>& planes, i64 rowLength)>;

    /// Calls `use` with the planes, its own lock held meanwhile, and answers true. Answers false without calling it
    /// when computeColor would not answer every element over `region` at zoom 1 from stored planes (the caller then
    /// asks element by element). With WAIT_FOR_ASYNC in `flags` an asynchronous operator is waited for first, as
    /// computeColorWaiting does.
    virtual bool withColorPlanes(const Stack<String>& elements, const Bucket& region, ImageOperatorsFlags flags,
                                 const Use& use) = 0;

protected:
    ~IColorPlanes() = default;
};

} // namespace Tulmar::Vantor::Pipeline
