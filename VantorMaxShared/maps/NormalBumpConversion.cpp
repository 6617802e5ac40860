// The conversion of the 3ds Max Normal Bump map into the system's normal map.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "maxsdk/StdMaps.h"

namespace Tulmar::Vantor {

namespace {

/// The normal map's channel for the perturbation: the one its tangents come from in 3ds Max's own map.
constexpr i32 NORMAL_BUMP_MAP_CHANNEL = 4;

} // namespace

SharedPtr<IMap> convertNormalBumpMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<NormalMap> map = makeSharedNormalMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return map;
    }
    NormalMap::NormalMapData& data = map->data();
    data.set(data.normalMap, convertTexmapParamWithColor(pb, context, t, Rgb(0.5f, 0.5f, 1.f), normalbump_normalMap,
                                                         normalbump_normalMap_on));
    data.set(data.additionalBumpMap, convertTexmapParamWithColor(pb, context, t, Rgb(0.f, 0.f, 0.f),
                                                                 normalbump_bumpMap, normalbump_bumpMap_on));
    data.set(data.normalMultiplier, pb->GetFloat(normalbump_mult, t));
    data.set(data.flipR, pb->GetInt(normalbump_flipRed, t) != 0);
    data.set(data.flipG, pb->GetInt(normalbump_flipGreen, t) != 0);
    data.set(data.swapRg, pb->GetInt(normalbump_swapRedGreen, t) != 0);
    data.set(data.additionalBumpMultiplier, pb->GetFloat(normalbump_bumpMult, t) * 0.25f);
    Texmap* normals = nullptr;
    Interval valid = FOREVER;
    pb->GetValue(normalbump_normalMap, t, normals, valid);
    if (normals) {
        if (const Optional<BitmapMapInput> input = bitmapMapInput(normals, t)) {
            data.set(data.gammaCorrection, input->gamma);
        }
    }
    data.set(data.mapChannel, NORMAL_BUMP_MAP_CHANNEL);
    return map;
}

} // namespace Tulmar::Vantor
