/*
 * Evaluates its input map with a randomly chosen offset, rotation and scale of the texture
 * coordinates. prepareForRendering() copies the settings into members, which has to happen before
 * an evaluation. transformAt() then hashes the shading context into a key and derives the
 * transform from it, so equal keys give equal transforms without stored random state. The three
 * evaluators differ just in the kind of result they ask of the input.
 */
#include "tintlib/UvwRandomizerMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(UvwRandomizerMap::UvwRandomizerData),
        [] {
            DataObjects::autoRegisterExtendedEnum<Randomizer::Mode>(Randomizer::modeNames());
            return DataObjects::registerNativeGroup<UvwRandomizerMap::UvwRandomizerData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<UvwRandomizerMap>();
    return true;
}();

} // namespace

void UvwRandomizerMap::prepareForRendering() const {
    mInput = Detail::prepareColorOrMap(mData.get(mData.input));
    mMode = mData.get(mData.mode);
    mSeed = u32(mData.get(mData.seed));
    // transformAt() addresses these by index: 0 and 1 are the offsets, 2 the rotation, 3 and 4 the
    // scales.
    mRanges = {mData.get(mData.offsetU), mData.get(mData.offsetV), mData.get(mData.rotationW), mData.get(mData.scaleU),
               mData.get(mData.scaleV)};
    mScaleLock = mData.get(mData.scaleLock);
    mChannel = mData.get(mData.tilingMapChannel);
}

Detail::UvTransform UvwRandomizerMap::transformAt(const IShadeContext& context) const {
    const Optional<i64> id = Randomizer::pointId(mMode, context);
    // Where the mode yields an id, the key depends on that id alone; otherwise it comes from a
    // hash that includes mSeed.
    const u64 key = id ? Randomizer::mix(0, u64(*id)) : Randomizer::pointHash(mMode, mSeed, context);
    StaticArray<f32, 5> values{};
    for (i32 i = 0; i < 5; ++i) {
        const RandomizedParam& range = mRanges[i];
        // Mixing in i + 1 draws a separate number for each parameter from the one key.
        f32 value = range.from + Randomizer::unitFraction(Randomizer::mix(key, u64(i + 1))) * (range.to - range.from);
        // Snaps to steps counted from the lower end: with from 0 and step 0.25, 0.6 becomes
        // round(2.4) * 0.25 = 0.5. A step of 0 leaves the value continuous.
        if (range.step > 0.f) {
            value = range.from + std::round((value - range.from) / range.step) * range.step;
        }
        values[i] = value;
    }
    const f32 cosine = std::cos(values[2]);
    const f32 sine = std::sin(values[2]);
    const f32 scaleU = values[3];
    const f32 scaleV = mScaleLock ? values[3] : values[4];
    // Two rows of three, each ending in its offset. The scale multiplies a whole row, so it acts
    // after the rotation.
    return {scaleU * cosine, -scaleU * sine, values[0], scaleV * sine, scaleV * cosine, values[1]};
}

RgbAlpha UvwRandomizerMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mInput, Detail::UvTransformedContext(context, mChannel, transformAt(context)), cache);
}

MonoAlpha UvwRandomizerMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mInput, Detail::UvTransformedContext(context, mChannel, transformAt(context)), cache);
}

Dir UvwRandomizerMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mInput, Detail::UvTransformedContext(context, mChannel, transformAt(context)), cache);
}

} // namespace Tulmar
