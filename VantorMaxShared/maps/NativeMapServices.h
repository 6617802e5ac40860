#pragma once

// The native map conversions: the dispatch of the 3ds Max map classes that are rebuilt as render-core
// maps from their parameter blocks, the converters it dispatches to, and the removal of the output
// wrappers such a conversion puts around its map.

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

#include <vector>

namespace Tulmar::Vantor {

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

/// One entry of the dispatch: maps of class `id` are rebuilt by `convert`, always or only with
/// native standard maps.
struct NativeDispatchEntry {
    Class_ID id;
    bool always;
    NativeMapConverter convert;
};

/// The dispatch table in lookup order.
const std::vector<NativeDispatchEntry>& nativeDispatchTable();

/// The native converter of maps of class `id` under `dispatch`: the first entry of the table for
/// that class that applies; null when there is none.
NativeMapConverter findNativeConverter(const NativeMapDispatch& dispatch, const Class_ID& id);

// The native converters, one per map class of the dispatch.
SharedPtr<IMap> convertParticleAgeMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertFalloffMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertNormalBumpMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertRgbMultiplyMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertSubChannelMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertNoiseMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertMixMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertCheckerMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertCellularMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertGradientMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertOutputMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertColorCorrectionMap(Texmap* texmap, TimeValue t, ConversionContext& context);
SharedPtr<IMap> convertBitmapMap(Texmap* texmap, TimeValue t, ConversionContext& context);

/// `map` without the wrappers that apply a 3ds Max map's output settings: the input of a colour
/// math map, then the input of a colour-correct map. The map itself when it has none.
SharedPtr<IMap> stripOutputWrappers(const SharedPtr<IMap>& map);

} // namespace Tulmar::Vantor
