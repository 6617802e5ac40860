#include "tintlib/TextMap.h"

#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<TextMap::TextMapData>();
    Entity::registerClass<TextMap>();
    return true;
}();

} // namespace

BitmapImpl<Rgb> TextMap::fill(const i32 width, const i32 height) const {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const Rgb background = mData.get(mData.backgroundColor);
    return BitmapImpl<Rgb>(width, height, Rgb(background.r, background.g, background.b));
}

void TextMap::prepareForRendering() const {
    mBackground = mData.get(mData.backgroundColor);
}

RgbAlpha TextMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    return {Rgb(mBackground.r, mBackground.g, mBackground.b, 1.f), 1.f};
}

MonoAlpha TextMap::evalMonoImpl(const IShadeContext&, MapCache*) const {
    return {mBackground.mono(), 1.f};
}

Dir TextMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
