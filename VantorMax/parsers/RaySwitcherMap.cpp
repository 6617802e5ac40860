/*
 * Answers shading requests from one of four colour-or-map variants, chosen by the ray. setMaps
 * stores the variants in the data group, and prepareForRendering turns them into the records the
 * eval methods read, so preparation has to follow a change before it shows. The eval methods share
 * slotOf, where a selection takes precedence over the ray kind. It yields 0 to 3 only, which is
 * why the records are indexed without a check.
 */
#include "VantorMax/parsers/RaySwitcherMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <bit>
#include <cmath>
#include <mutex>

namespace Tulmar {

namespace {

/// The selection whose vector value picks the variant.
constexpr i32 RAY_SELECTION = 0;

bool sameIgnoringAlpha(const ColorOrMap& a, const ColorOrMap& b) {
    // A colour component that is NaN is unequal even to itself, so such a variant counts as
    // changed.
    return a.map == b.map && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.enabled == b.enabled;
}

/// Nothing evaluates a record before the map is prepared: until then its colour is no number.
PreparedColorOrMap unpreparedRecord() {
    PreparedColorOrMap record;
    const f32 allBits = std::bit_cast<f32>(u32(0xffffffff));
    const f32 quietNan = std::bit_cast<f32>(u32(0x7fc00001));
    record.color = RgbAlpha{Rgb(allBits, allBits, allBits, quietNan), quietNan};
    record.mono = 0.f;
    record.monoAlpha = 0.f;
    return record;
}

// Registered when the library starts (before any map's group looks its definition up).
const bool REGISTERED = [] {
    // The constant exists for this side effect; a later explicit call does nothing more.
    Vantor::registerRaySwitcherMap();
    return true;
}();

} // namespace

RaySwitcherMap::RaySwitcherMap() {
    for (PreparedColorOrMap& record : mRecords) {
        record = unpreparedRecord();
    }
}

bool RaySwitcherMap::setMaps(const Variants& variants) {
    const Variants stored = mData.get(mData.maps);
    bool same = true;
    for (i32 i = 0; i < 4; ++i) {
        same = same && sameIgnoringAlpha(stored[i], variants[i]);
    }
    return !same && mData.set(mData.maps, variants);
}

i32 RaySwitcherMap::slotOf(const IShadeContext& context) {
    return context.isSelected(RAY_SELECTION) ? slotOfSelection(context.selectionValue(RAY_SELECTION).x)
                                             : slotOfRayKind(context.rayKind());
}

i32 RaySwitcherMap::slotOfRayKind(const u8 kind) {
    return kind > 3 ? 0 : i32(kind);
}

i32 RaySwitcherMap::slotOfSelection(const f32 x) {
    // The remainder of a negative or huge value still names one of the four variants.
    const f32 remainder = std::fmod(std::trunc(4.f * x), 4.f);
    // fmod answers NaN for an infinite or NaN argument, and converting that to an integer would be
    // undefined.
    if (!std::isfinite(remainder)) {
        return 0;
    }
    // The second step lifts negative remainders: x = 0.5 gives 2, x = 1.25 gives 5 and wraps to 1,
    // x = -0.25 gives -1 and ends as 3.
    return ((i32(remainder) % 4) + 4) % 4;
}

RgbAlpha RaySwitcherMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mRecords[slotOf(context)], context, cache);
}

MonoAlpha RaySwitcherMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mRecords[slotOf(context)], context, cache);
}

Dir RaySwitcherMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mRecords[slotOf(context)], context, cache);
}

void RaySwitcherMap::prepareForRendering() const {
    const Variants variants = mData.get(mData.maps);
    for (i32 k = 0; k < 4; ++k) {
        // The records are mutable because this const method fills them.
        Vantor::prepareColorOrMap(mRecords[k], variants[k]);
    }
}

} // namespace Tulmar

namespace Tulmar::Vantor {

void registerRaySwitcherMap() {
    static std::once_flag once;
    std::call_once(once, [] {
        DataObjects::addDelayedGroupRegistration<RaySwitcherMap::RaySwitcherMapData>();
        Entity::registerClass<RaySwitcherMap>();
    });
}

} // namespace Tulmar::Vantor
