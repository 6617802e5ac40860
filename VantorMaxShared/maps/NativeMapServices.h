#pragma once

// What the texmap converter needs of the native map conversions: the dispatch of natively
// convertible map classes, the substitution of such maps inside trees that the generic adapter
// evaluates, and the removal of output wrappers. Until the native maps are part of the library,
// neutral answers stand in for them (NativeMapServiceDefaults.cpp, weak): the dispatch finds no
// converter, the substitution context gives no copy, and no map has wrappers.

#include "max.h"

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

#include <memory>

namespace Tulmar::Vantor {

class TexmapToIMapConverter;
struct ConversionContext;

/// Rebuilds a 3ds Max map of one class as a render-core map; empty when it cannot.
using NativeMapConverter = SharedPtr<IMap> (*)(Texmap* texmap, TimeValue t, ConversionContext& context);

/// The converter's copy of what the dispatch reads of its options.
struct NativeMapDispatch {
    TimeValue time = 0;
    /// Whether the standard 3ds Max maps are converted natively too (else only the classes that
    /// are always converted natively).
    bool nativeStandardMaps = false;
};

/// The native converter of maps of class `id` under `dispatch`; null when there is none.
NativeMapConverter findNativeMapConverter(const NativeMapDispatch& dispatch, const Class_ID& id);

/// Makes private copies of map trees in which every natively convertible map is replaced by a map
/// that evaluates its native render-core map. One context belongs to one converter; its calls must
/// not overlap (the converter makes them on the main thread only).
class MaxMapSubstitutionContext : public Noncopyable {
public:
    virtual ~MaxMapSubstitutionContext() = default;
    /// The substituted copy of `texmap`'s tree (owned by the caller, who updates it, prepares it
    /// for rendering and hands it to MaybeAutoDelete once done); null when nothing in the tree is
    /// substituted.
    virtual Texmap* copyWithSubstitutions(Texmap* texmap, ConversionContext& context) = 0;
};

/// The substitution context of `converter` (made once, when the converter is built).
std::unique_ptr<MaxMapSubstitutionContext> makeMapSubstitutionContext(TexmapToIMapConverter& converter);

/// `map` without the wrappers that apply a 3ds Max map's output settings: the input of a colour
/// math map, then the input of a colour-correct map. The map itself when it has none.
SharedPtr<IMap> stripOutputWrappers(const SharedPtr<IMap>& map);

} // namespace Tulmar::Vantor
