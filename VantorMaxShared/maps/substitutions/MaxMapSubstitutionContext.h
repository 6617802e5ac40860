#pragma once

#include "VantorMaxShared/maps/NativeMapServices.h"

#include "max.h"

#include "tulmar/core/Base.h"

#include <map>

namespace Tulmar::Vantor {

/// Makes private copies of map trees in which every natively convertible map is replaced by a
/// SubstitutionTex that evaluates its native render-core map, so that the generic adapter evaluates
/// the copy and the render core the natively converted parts. One context belongs to one converter
/// and lives as long as it; its tables only grow. Main thread only: the copies are 3ds Max work, and
/// the calls must not overlap.
class MaxMapSubstitutionContext : public Noncopyable {
public:
    explicit MaxMapSubstitutionContext(const NativeMapDispatch& dispatch)
        : mDispatch(dispatch) {}

    /// The SubstitutionTex that stands for `texmap` (made once per map), or null when the map is not
    /// natively convertible (asked again next time).
    Texmap* substitute(Texmap* texmap, ConversionContext& context);
    /// The substituted copy of `texmap`'s tree: a copy whose natively convertible maps are replaced,
    /// or the SubstitutionTex of the root when the root itself is. The caller owns it (it updates
    /// it, prepares it for rendering and hands it to MaybeAutoDelete once done); null for no map.
    Texmap* copyWithSubstitutions(Texmap* texmap, ConversionContext& context);

private:
    Texmap* substituteInCopy(Texmap* map, ConversionContext& context);

    /// From a map of a copied tree to what takes its place in the copy.
    std::map<Texmap*, Texmap*> mVisited;
    /// From a map to its SubstitutionTex.
    std::map<Texmap*, Texmap*> mSubstitutions;
    NativeMapDispatch mDispatch;
};

} // namespace Tulmar::Vantor
