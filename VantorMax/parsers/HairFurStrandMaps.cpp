/*
 * Evaluates the two maps that give hair its per-strand colours and values. Each lookup finds the
 * shading point's strand in the list that the map copied from its property; a missing strand or
 * non-finite result turns red as a colour.
 */
#include "VantorMax/parsers/HairFurStrandMaps.h"

#include "VantorMaxShared/QueueGroupRegistration.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>

namespace Tulmar {

namespace {

constexpr RgbAlpha RED{Rgb(1.f, 0.f, 0.f, 1.f), 1.f};

bool isFinite(const Rgb& colour) {
    return std::isfinite(colour.r) && std::isfinite(colour.g) && std::isfinite(colour.b);
}

template <typename Map> void registerMap() {
    Vantor::queueGroupRegistration<typename Map::Data>();
    Entity::registerClass<Map>();
}

// Initialising this constant runs both registrations during static initialisation, with no
// explicit call.
const bool REGISTERED = [] {
    registerMap<HairFurStrandColorMap>();
    registerMap<HairFurStrandDataMap>();
    return true;
}();

} // namespace

template <typename Derived, typename T>
Dir Detail::HairFurStrandList<Derived, T>::evalBumpImpl(const IShadeContext&, MapCache*) const {
    // Where the shading library's own strand maps stop.
    throw StopException(u"TintLib\\maps\\internal\\HairFurMap", 49);
}

// evalBumpImpl is defined in this source file, so each list type needs its instantiation here to
// link.
template class Detail::HairFurStrandList<HairFurStrandColorMap, HairFurStrandColor>;
template class Detail::HairFurStrandList<HairFurStrandDataMap, f32>;

RgbAlpha HairFurStrandColorMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    const Optional<StrandColor> colours = strandValue(context);
    if (!colours) {
        return RED;
    }
    const f32 w = context.uvw(0).z;
    // With root 0.2, tip 0.8 and w 0.25 a channel becomes 0.15 + 0.2 = 0.35.
    Rgb colour = colours->root * (1.f - w) + colours->tip * w;
    colour.a = 1.f;
    // Checked after blending, so a non-finite w is caught as well.
    return isFinite(colour) ? RgbAlpha{colour, 1.f} : RED;
}

MonoAlpha HairFurStrandColorMap::evalMonoImpl(const IShadeContext&, MapCache*) const {
    return {0.f, 1.f};
}

Optional<f32> HairFurStrandDataMap::finiteValue(const IShadeContext& context) const {
    const Optional<f32> value = strandValue(context);
    return value && std::isfinite(*value) ? value : NONE;
}

RgbAlpha HairFurStrandDataMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    const Optional<f32> value = finiteValue(context);
    return value ? RgbAlpha{Rgb(*value, *value, *value, 1.f), 1.f} : RED;
}

MonoAlpha HairFurStrandDataMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    return {finiteValue(context).value_or(0.f), 1.f};
}

} // namespace Tulmar
