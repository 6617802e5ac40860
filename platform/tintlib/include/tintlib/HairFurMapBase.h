#pragma once

#include "vantor/scene/IMap.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

/// Base of the maps that answer a value per hair strand (Derived is the map itself). The strand of a shading point
/// is its primitive index; a point outside the strands the map knows (a negative index or one beyond the count)
/// has none.
template <typename Derived> class HairFurMapBase : public IMap {
protected:
    /// The point's strand, checked against the number of strands the map holds values for.
    static Optional<i32> strandOf(const IShadeContext& context, const i32 strandCount) {
        const i32 strand = context.primitiveIndex();
        return strand >= 0 && strand < strandCount ? Optional<i32>(strand) : NONE;
    }
};

} // namespace Tulmar
