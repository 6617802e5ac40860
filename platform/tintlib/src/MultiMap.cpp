/*
 * Picks one of several maps for each shaded point and passes the evaluation on to it.
 * prepareForRendering builds the slots and their running frequency sums, which slotIndex then uses
 * to choose either by an id or by a seeded hash. An index of -1 means no slot, for which the
 * evaluations return opaque black, zero or a default direction.
 */
#include "tintlib/MultiMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(MultiMap::MultiMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<Randomizer::Mode>(Randomizer::modeNames());
            return DataObjects::registerNativeGroup<MultiMap::MultiMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<MultiMap>();
    return true;
}();

} // namespace

void MultiMap::prepareForRendering() const {
    mSlots.clear();
    mCumulative.clear();
    f32 sum = 0.f;
    for (const MapSlot& slot : mData.get(mData.slots)) {
        mSlots.push(Detail::prepareColorOrMap(slot.map));
        // A negative frequency counts as 0, which keeps the sums from decreasing.
        sum += std::max(0.f, slot.frequency);
        mCumulative.push(sum);
    }
    mMode = mData.get(mData.mode);
    mSeed = u32(mData.get(mData.seed));
}

i32 MultiMap::slotIndex(const IShadeContext& context) const {
    const i32 count = mSlots.size();
    if (count == 0) {
        return -1;
    }
    if (const Optional<i64> id = Randomizer::pointId(mMode, context)) {
        // Ids cycle through the slots regardless of frequency: id 7 with 3 slots picks slot 1.
        // Negative ids use slot 0.
        return *id < 0 ? 0 : i32(*id % count);
    }
    const u64 key = Randomizer::pointHash(mMode, mSeed, context);
    const f32 total = mCumulative[count - 1];
    // Slots exist, but none has a positive frequency to draw from.
    if (total <= 0.f) {
        return -1;
    }
    const f32 pick = Randomizer::unitFraction(key) * total;
    for (i32 i = 0; i < count; ++i) {
        // Frequencies 1, 0 and 3 give sums 1, 1 and 4. A fraction of 0.25 makes pick 1, which
        // selects slot 2; the strict comparison means that a slot with frequency 0 is never chosen
        // here.
        if (pick < mCumulative[i]) {
            return i;
        }
    }
    // Catches a pick that is not below the total, for instance after rounding.
    return count - 1;
}

RgbAlpha MultiMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? RgbAlpha{Rgb(0.f, 0.f, 0.f, 1.f), 1.f} : Detail::evalColor(mSlots[index], context, cache);
}

MonoAlpha MultiMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? MonoAlpha{0.f, 1.f} : Detail::evalMono(mSlots[index], context, cache);
}

Dir MultiMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const i32 index = slotIndex(context);
    return index < 0 ? Dir() : Detail::evalBump(mSlots[index], context, cache);
}

} // namespace Tulmar
