/*
 * Pairs 3ds Max map classes with the functions that rebuild them, and looks up the function for a
 * class id. The lookup walks one shared table from the top and lets the dispatch options hide the
 * entries that are not marked as always native.
 */
#include "VantorMaxShared/maps/NativeMapServices.h"

#include "maxsdk/StdMaps.h"

namespace Tulmar::Vantor {

const std::vector<NativeDispatchEntry>& nativeDispatchTable() {
    // Built on the first call and then shared, so references to it stay valid between calls.
    static const std::vector<NativeDispatchEntry> table{
        {PARTICLE_AGE_CLASS_ID, true, convertParticleAgeMap}, {FALLOFF_CLASS_ID, true, convertFalloffMap},
        {NORMAL_BUMP_CLASS_ID, true, convertNormalBumpMap},   {Class_ID(0x290, 0), false, convertRgbMultiplyMap},
        {Class_ID(0x934851, 0), false, convertSubChannelMap}, {Class_ID(0x234, 0), false, convertNoiseMap},
        {Class_ID(0x230, 0), false, convertMixMap},           {Class_ID(0x200, 0), false, convertCheckerMap},
        {CELLULAR_CLASS_ID, false, convertCellularMap},       {Class_ID(0x270, 0), false, convertGradientMap},
        {Class_ID(0x2b0, 0), false, convertOutputMap},        {Class_ID(0x2d0, 0), false, convertColorCorrectionMap},
        {Class_ID(0x240, 0), false, convertBitmapMap},
    };
    return table;
}

NativeMapConverter findNativeConverter(const NativeMapDispatch& dispatch, const Class_ID& id) {
    for (const NativeDispatchEntry& entry : nativeDispatchTable()) {
        // With `nativeStandardMaps` off, a noise map's entry is passed over and the search ends in
        // null, while a falloff map is still found.
        if (entry.id == id && (entry.always || dispatch.nativeStandardMaps)) {
            return entry.convert;
        }
    }
    return nullptr;
}

} // namespace Tulmar::Vantor
