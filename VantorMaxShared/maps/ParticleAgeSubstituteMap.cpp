/*
 * Chooses among three inputs by how far the particle at the shading point is through its life.
 * Each evaluation finds the particle's record, turns it into a relative age and blends the two
 * inputs whose positions enclose that age. Colour, mono and bump share this path through blendAt
 * and differ in the evaluating lambda. The inputs and positions come from prepareForRendering,
 * which must run first.
 */
#include "VantorMaxShared/maps/ParticleAgeSubstituteMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/MapBlend.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include "maxsdk/StdMaps.h"

#include "tintlib/PreparedInputs.h"
#include "vantor/scene/IShadeContext.h"

#include <limits>

namespace Tulmar::Vantor {

f32 ParticleAgeSubstituteMap::relativeAge(const ParticleFlowData* particle) {
    if (!particle || particle->age < 0 || particle->lifeSpan < 0) {
        return 0.f;
    }
    // A particle without life span is as old as it gets; dividing would give 0/0 for a new one.
    if (particle->lifeSpan == 0) {
        // Infinity fails each "less than" test in blendAt, so such a particle takes the last
        // value.
        return std::numeric_limits<f32>::infinity();
    }
    // The quotient is not clamped: age 150 of life span 100 gives 1.5, which lies past an end
    // position of 1 and takes the last value.
    return f32(particle->age) / f32(particle->lifeSpan);
}

const ParticleFlowData* ParticleAgeSubstituteMap::particleAt(const IShadeContext& context) {
    static constexpr u64 PRIMITIVE_KEY = hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE);
    static constexpr u64 INSTANCE_KEY = hashAttributeKey(AttributeKeys::PFLOW_INSTANCE);
    // The per-face list takes precedence. If it exists but does not cover the face, the result is
    // null, hence age 0, and the instance record is not consulted.
    if (const void* const* faces = context.findAttribute(0, PRIMITIVE_KEY)) {
        return particleOfFace(*faces, context.primitiveIndex());
    }
    return context.attribute<ParticleFlowData>(INSTANCE_KEY);
}

template <typename Value, typename Evaluate>
Value ParticleAgeSubstituteMap::blendAt(const IShadeContext& context, Evaluate&& evaluate) const {
    // With positions 0, 0.5 and 1, age 30 of life span 120 is 0.25 and blends the first two values
    // at weight 0.5. The strict comparisons also protect the divisions: the second branch is
    // reached only with start <= age < middle, so its divisor is above zero even if other
    // positions coincide. The third branch works the same way.
    const f32 age = relativeAge(particleAt(context));
    const auto& [start, middle, end] = mPositions;
    if (age < start) {
        return evaluate(mValues[0]);
    }
    if (age < middle) {
        return blend(evaluate(mValues[0]), evaluate(mValues[1]), (age - start) / (middle - start));
    }
    if (age < end) {
        return blend(evaluate(mValues[1]), evaluate(mValues[2]), (age - middle) / (end - middle));
    }
    return evaluate(mValues[2]);
}

RgbAlpha ParticleAgeSubstituteMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    // Particle records are looked up for surface points alone; any other context gets black with
    // zero alpha.
    if (context.kind() != IShadeContext::SURFACE) {
        return {Rgb(0.f, 0.f, 0.f, 0.f), 0.f};
    }
    return blendAt<RgbAlpha>(context,
                             [&](const PreparedColorOrMap& c) { return Tulmar::Detail::evalColor(c, context, cache); });
}

MonoAlpha ParticleAgeSubstituteMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    if (context.kind() != IShadeContext::SURFACE) {
        return {0.f, 0.f};
    }
    return blendAt<MonoAlpha>(context,
                              [&](const PreparedColorOrMap& c) { return Tulmar::Detail::evalMono(c, context, cache); });
}

Dir ParticleAgeSubstituteMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    if (context.kind() != IShadeContext::SURFACE) {
        return Dir(0.f, 0.f, 0.f);
    }
    return blendAt<Dir>(context,
                        [&](const PreparedColorOrMap& c) { return Tulmar::Detail::evalBump(c, context, cache); });
}

void ParticleAgeSubstituteMap::prepareForRendering() const {
    prepareColorOrMap(mValues[0], mData.get(mData.color1));
    prepareColorOrMap(mValues[1], mData.get(mData.color2));
    prepareColorOrMap(mValues[2], mData.get(mData.color3));
    // Positions are taken as stored, without sorting.
    mPositions = {mData.get(mData.position1), mData.get(mData.position2), mData.get(mData.position3)};
}

SharedPtr<IMap> convertParticleAgeMap(Texmap* texmap, const TimeValue t, ConversionContext& context) {
    using namespace StdMapParams;
    SharedPtr<ParticleAgeSubstituteMap> map = makeSharedParticleAgeMap();
    IParamBlock2* pb = texmap->GetParamBlock(0);
    if (!pb) {
        return map;
    }
    ParticleAgeSubstituteMap::Data& data = map->data();
    // The colour, map and switch ids are computed by adding the index, which relies on each group
    // of three having consecutive ids.
    const auto value = [&](const int i) {
        return convertTexmapParam(pb, context, t, ParamID(partage_color + i), ParamID(partage_map + i),
                                  ParamID(partage_map_on + i));
    };
    // The map states its positions in percent of the particle's life.
    const auto position = [&](const int i) { return pb->GetFloat(ParamID(partage_position + i), t) * 0.01f; };
    data.set(data.color1, value(0));
    data.set(data.color2, value(1));
    data.set(data.color3, value(2));
    // A native position of 50 is stored as 0.5, the scale that relativeAge uses.
    data.set(data.position1, position(0));
    data.set(data.position2, position(1));
    data.set(data.position3, position(2));
    return map;
}

} // namespace Tulmar::Vantor
