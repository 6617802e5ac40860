// The conversion of the 3ds Max Normal Bump map into the system's normal map. That map is reached
// through its factory and its data group's property names, so that this layer does not depend on
// where the map's class lives.

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"

#include "maxsdk/StdMaps.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

/// The normal map's channel for the perturbation: the one its tangents come from in 3ds Max's own map.
constexpr i32 NORMAL_BUMP_MAP_CHANNEL = 4;

template <typename T> void setNamed(DataObjects::GroupObject& group, const String& name, T value) {
    const DataObjects::PropertyDefinition* property = group.definition()->layout().find(name);
    if (!property) {
        throw Exception(u"The normal map has no property \"" + name + u"\"");
    }
    group.setValue<T>(*property, std::move(value));
}

} // namespace

SharedPtr<IMap> convertNormalBumpMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<IMap> map = makeSharedNormalMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!map || !pb) {
        return map;
    }
    DataObjects::GroupObject& group = *map->getData();
    setNamed(group, u"normalMap",
             convertTexmapParamWithColor(pb, context, t, Rgb(0.5f, 0.5f, 1.f), normalbump_normalMap,
                                         normalbump_normalMap_on));
    setNamed(
        group, u"additionalBumpMap",
        convertTexmapParamWithColor(pb, context, t, Rgb(0.f, 0.f, 0.f), normalbump_bumpMap, normalbump_bumpMap_on));
    setNamed(group, u"normalMultiplier", pb->GetFloat(normalbump_mult, t));
    setNamed(group, u"flipR", pb->GetInt(normalbump_flipRed, t) != 0);
    setNamed(group, u"flipG", pb->GetInt(normalbump_flipGreen, t) != 0);
    setNamed(group, u"swapRg", pb->GetInt(normalbump_swapRedGreen, t) != 0);
    setNamed(group, u"additionalBumpMultiplier", pb->GetFloat(normalbump_bumpMult, t) * 0.25f);
    Texmap* normals = nullptr;
    Interval valid = FOREVER;
    pb->GetValue(normalbump_normalMap, t, normals, valid);
    if (normals) {
        if (const Optional<BitmapMapInput> input = bitmapMapInput(normals, t)) {
            setNamed(group, u"gammaCorrection", input->gamma);
        }
    }
    setNamed(group, u"mapChannel", NORMAL_BUMP_MAP_CHANNEL);
    return map;
}

} // namespace Tulmar::Vantor
