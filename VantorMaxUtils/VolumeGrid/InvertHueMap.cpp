/*
 * Turns the hue of a constant colour or of an inner map's result by half a circle during shading.
 * prepareForRendering unpacks the ColorOrMap property into the mutable members that the evaluation
 * methods read, so it has to run before them. The mono result averages the turned colour, and bump
 * is always zero.
 */
#include "VantorMaxUtils/VolumeGrid/InvertHueMap.h"

#include "VantorMaxShared/scatter/HsvColor.h"

#include "tulmar/data/GroupRegistration.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {
const String INVERT_HUE_MAP_CLASS = [] {
    DataObjects::addDelayedGroupRegistration<InvertHueMap::InvertHueMapData>();
    return Entity::registerClass<InvertHueMap>();
}();
} // namespace

Rgb InvertHueMap::invertHue(const Rgb& color) {
    Rgb hsv = Scatter::rgbToHsv(color);
    // Hue is in degrees, so red at 0 becomes cyan at 180. A grey has no saturation and comes out
    // unchanged.
    hsv.r += 180.f;
    hsv.g = std::max(0.f, hsv.g);
    Rgb inverted = Scatter::hsvToRgb(hsv);
    inverted.a = color.a;
    return inverted;
}

String InvertHueMap::getClassName() const {
    return INVERT_HUE_MAP_CLASS;
}

void InvertHueMap::prepareForRendering() const {
    const ColorOrMap value = mData.get(mData.map);
    mColor = value.color;
    mMap = value.map;
    if (mMap) {
        mMap->ensurePrepared();
    }
}

RgbAlpha InvertHueMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    if (!mMap) {
        return {invertHue(mColor), mColor.a};
    }
    const RgbAlpha inner = mMap->evalColorImpl(context, cache);
    return {invertHue(inner.color), inner.alpha};
}

MonoAlpha InvertHueMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha c = evalColorImpl(context, cache);
    return {(c.color.r + c.color.g + c.color.b) / 3.f, c.alpha};
}

Dir InvertHueMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return Dir(0.f, 0.f, 0.f);
}

} // namespace Tulmar::Vantor
