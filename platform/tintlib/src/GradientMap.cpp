/*
 * Evaluates a gradient of stops, each holding a colour or a map, at a parameter that comes from UV
 * coordinates or from a source map. prepareForRendering caches the inputs and sorts the stops. The
 * colour, mono and bump evaluations then ask bracket for the two neighbouring stops and a weight,
 * and blend whatever those stops evaluate to. Evaluation reads the cached members only, so
 * preparation has to come first.
 */
#include "tintlib/GradientMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar {

namespace {

// Both group types have interpolation fields, so each callback registers that enum itself and
// neither depends on the other having run before it.
const bool REGISTERED = [] {
    using G = GradientMap;
    const auto registerInterpolation = [] {
        DataObjects::autoRegisterExtendedEnum<G::Interpolation>({{u"ease_in", G::Interpolation::EASE_IN},
                                                                 {u"ease_out", G::Interpolation::EASE_OUT},
                                                                 {u"ease_in_out", G::Interpolation::EASE_IN_OUT},
                                                                 {u"linear", G::Interpolation::LINEAR},
                                                                 {u"solid", G::Interpolation::SOLID}});
    };
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(G::GradientStop),
        [registerInterpolation] {
            registerInterpolation();
            return DataObjects::registerNativeGroup<G::GradientStop>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(G::Data),
        [registerInterpolation] {
            registerInterpolation();
            DataObjects::autoRegisterExtendedEnum<G::Type>({{u"box", G::Type::BOX},
                                                            {u"diagonal", G::Type::DIAGONAL},
                                                            {u"linear", G::Type::LINEAR},
                                                            {u"mapped", G::Type::MAPPED},
                                                            {u"pong", G::Type::PONG},
                                                            {u"radial", G::Type::RADIAL},
                                                            {u"spiral", G::Type::SPIRAL},
                                                            {u"sweep", G::Type::SWEEP},
                                                            {u"tartan", G::Type::TARTAN}});
            return DataObjects::registerNativeGroup<G::Data>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<G>();
    return true;
}();

// Turns the linear position s within an interval into the weight of its upper stop. At s = 0.5,
// EASE_IN gives 0.25, EASE_OUT 0.75 and EASE_IN_OUT 0.5. SOLID gives 0, which holds the lower
// stop's colour until the next stop is reached.
f32 shape(const GradientMap::Interpolation interpolation, const f32 s) {
    using I = GradientMap::Interpolation;
    switch (interpolation) {
    case I::EASE_IN:
        return s * s;
    case I::EASE_OUT:
        return 1.f - (1.f - s) * (1.f - s);
    case I::EASE_IN_OUT:
        return s * s * (3.f - 2.f * s);
    case I::LINEAR:
        return s;
    case I::SOLID:
        return 0.f;
    }
    TULMAR_STOP();
}

// Wraps into 0..1 for negative values too: -0.25 becomes 0.75, where std::fmod would keep the
// sign.
f32 fraction(const f32 value) {
    return value - std::floor(value);
}

} // namespace

GradientMap::GradientMap() = default;

// Maps a UV position to the gradient parameter. LINEAR, DIAGONAL and PONG are not clamped, so UVs
// outside the unit square can give values outside 0..1, which bracket resolves to the end stops.
f32 GradientMap::parameter(const Type type, const f32 u, const f32 v) {
    constexpr f32 TURN = 2.f * std::numbers::pi_v<f32>;
    const f32 du = u - 0.5f, dv = v - 0.5f;
    const f32 radius = std::sqrt(du * du + dv * dv);
    // atan2 answers -half to +half a turn; the wrap makes it 0..1, so a point straight below the
    // centre (-0.25 turns) gets 0.75.
    const f32 sweep = fraction(std::atan2(dv, du) / TURN);
    switch (type) {
    case Type::LINEAR:
        return v;
    case Type::DIAGONAL:
        return 0.5f * (u + v);
    case Type::PONG:
        // Peaks at 1 along the line u + v = 1 and falls to 0 at the corners (0, 0) and (1, 1).
        return 1.f - std::abs(u + v - 1.f);
    case Type::RADIAL:
        // 1 at the centre and 0 from distance 0.5 outwards, so the corners of the unit square lie
        // beyond the gradient and take its start.
        return std::clamp(1.f - 2.f * radius, 0.f, 1.f);
    case Type::BOX:
        return std::clamp(1.f - 2.f * std::max(std::abs(du), std::abs(dv)), 0.f, 1.f);
    case Type::SWEEP:
        return sweep;
    case Type::SPIRAL:
        return fraction(sweep + 2.f * radius);
    case Type::TARTAN: {
        // A wave that is 0 at whole numbers and 1 halfway between them; x = 0.25 gives 0.5.
        const auto triangle = [](const f32 x) { return 1.f - std::abs(2.f * fraction(x) - 1.f); };
        return std::clamp(std::max(triangle(u), triangle(v)), 0.f, 1.f);
    }
    // bracket takes the parameter of this type from the source map and does not call here for it.
    case Type::MAPPED:
        return 0.f;
    }
    TULMAR_STOP();
}

void GradientMap::prepareForRendering() const {
    mUvMapper = mData.get(mData.uvMapper).pointer();
    if (mUvMapper) {
        mUvMapper->refresh();
    }
    mType = mData.get(mData.type);
    const bool custom = mData.get(mData.customInterpolation);
    const Interpolation fallback = mData.get(mData.defaultInterpolation);
    // The stops are rebuilt on each call; without the clear, a second preparation would append
    // duplicates.
    mStops.clear();
    for (const GradientStop& stop : mData.get(mData.stops)) {
        mStops.push({stop.get(stop.position), custom ? stop.get(stop.interpolation) : fallback,
                     Detail::prepareColorOrMap(stop.get(stop.color))});
    }
    // bracket relies on ascending positions. The sort is stable so that stops sharing a position
    // keep their list order, which decides the colour on each side of a hard edge.
    std::stable_sort(mStops.begin(), mStops.end(),
                     [](const PreparedStop& a, const PreparedStop& b) { return a.position < b.position; });
    const Optional<ColorOrMap> source = mData.get(mData.sourceMap);
    mSource = source ? Optional<PreparedColorOrMap>(Detail::prepareColorOrMap(*source)) : NONE;
}

// Finds the stops around the current parameter and the weight of the upper one. The result points
// into mStops, so it is valid only until the next preparation. An empty stop list gives a default
// bracket, which callers recognise by its null lower pointer.
GradientMap::Bracket GradientMap::bracket(const IShadeContext& context, MapCache* cache) const {
    if (mStops.empty()) {
        return {};
    }
    f32 t = 0.f;
    if (mType == Type::MAPPED) {
        t = mSource ? Detail::evalMono(*mSource, context, cache).value : 0.f;
    } else {
        const Pos uvw = mUvMapper ? mUvMapper->computeUvw(context) : context.uvw(0);
        t = parameter(mType, uvw.x, uvw.y);
    }
    // Written as a negation so that a NaN parameter also ends at the first stop.
    if (!(t > mStops[0].position)) {
        return {&mStops[0], &mStops[0], 0.f};
    }
    for (i32 i = 1; i < mStops.size(); ++i) {
        const PreparedStop& lower = mStops[i - 1];
        const PreparedStop& upper = mStops[i];
        // The strict comparison moves a parameter lying exactly on a stop into the interval that
        // starts there; of two stops at 0.5, the later one wins at t = 0.5. With stops at 0.2 and
        // 0.6, t = 0.3 gives s = 0.25, which EASE_IN on the lower stop turns into a weight of
        // 0.0625.
        if (t < upper.position) {
            const f32 span = upper.position - lower.position;
            const f32 s = span > 0.f ? (t - lower.position) / span : 1.f;
            return {&lower, &upper, shape(lower.interpolation, s)};
        }
    }
    // The parameter is at or past the last stop, whose value continues unchanged.
    return {&mStops[mStops.size() - 1], &mStops[mStops.size() - 1], 0.f};
}

RgbAlpha GradientMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const Bracket b = bracket(context, cache);
    if (!b.lower) {
        return {Rgb(0.f, 0.f, 0.f, 1.f), 1.f};
    }
    Rgb color = Detail::evalColor(b.lower->color, context, cache).color;
    // A zero weight skips the upper stop, which saves evaluating its map in SOLID intervals and
    // beyond both ends.
    if (b.weight > 0.f) {
        color = color * (1.f - b.weight) + Detail::evalColor(b.upper->color, context, cache).color * b.weight;
    }
    // The result is opaque whatever alpha the stops' own colours carry.
    color.a = 1.f;
    return {color, 1.f};
}

MonoAlpha GradientMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const Bracket b = bracket(context, cache);
    if (!b.lower) {
        return {0.f, 1.f};
    }
    f32 value = Detail::evalMono(b.lower->color, context, cache).value;
    if (b.weight > 0.f) {
        value = value * (1.f - b.weight) + Detail::evalMono(b.upper->color, context, cache).value * b.weight;
    }
    return {value, 1.f};
}

Dir GradientMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const Bracket b = bracket(context, cache);
    if (!b.lower) {
        return {};
    }
    // Blends the bumps of the stops' own maps; the slope of the gradient itself adds nothing.
    Dir bump = Detail::evalBump(b.lower->color, context, cache);
    if (b.weight > 0.f) {
        bump = bump * (1.f - b.weight) + Detail::evalBump(b.upper->color, context, cache) * b.weight;
    }
    return bump;
}

} // namespace Tulmar
