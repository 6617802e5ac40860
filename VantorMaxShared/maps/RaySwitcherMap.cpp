/*
 * Holds four prepared inputs and forwards each evaluation to one of them. kindAt picks the index
 * anew for every call, from the selection, the material-editor coordinate or the ray kind, in that
 * order. setMaps changes the stored variants, while evaluation reads the prepared records, so a
 * change takes effect after the next prepareForRendering.
 */
#include "VantorMaxShared/maps/RaySwitcherMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <bit>
#include <cmath>

namespace Tulmar {

namespace {

// Colours are compared exactly, so the smallest change in red, green or blue counts as different.
bool sameIgnoringAlpha(const ColorOrMap& a, const ColorOrMap& b) {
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

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<RaySwitcherMap>();
    // The ray kinds travel by name in saved render-core scenes, so their names are known before the group.
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(RaySwitcherMap::RaySwitcherMapData),
        [] {
            using K = RaySwitcherMap::RayKind;
            DataObjects::autoRegisterExtendedEnum<K>({{u"normal", K::NORMAL},
                                                      {u"reflected", K::REFLECTED},
                                                      {u"refracted", K::REFRACTED},
                                                      {u"direct", K::DIRECT}});
            return DataObjects::registerNativeGroup<RaySwitcherMap::RaySwitcherMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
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
    // Equal variants short-circuit before the data is written, so observers are not disturbed.
    return !same && mData.set(mData.maps, variants);
}

i32 RaySwitcherMap::wrapKind(const i32 kind) {
    // The remainder keeps the sign of its operand in C++, so -1 % 4 is -1; adding 4 and reducing
    // again gives 3, while 5 gives 1.
    return ((kind % 4) + 4) % 4;
}

i32 RaySwitcherMap::stripeOf(const f32 x) {
    const f32 stripe = std::trunc(4.f * x);
    // fmod brings the value into the range of i32 before the cast, which would be undefined for a
    // huge float. x = 0.6 gives stripe 2, x = 1.25 gives 5 and wraps to 1, and x = -0.3 gives -1
    // and wraps to 3.
    return std::isfinite(stripe) ? wrapKind(i32(std::fmod(stripe, 4.f))) : 0;
}

i32 RaySwitcherMap::kindAt(const IShadeContext& context) {
    // The selection is tested first, so it also decides inside the material editor.
    if (context.isSelected(0)) {
        return stripeOf(context.selectionValue(0).x);
    }
    if (context.inMaterialEditor()) {
        return stripeOf(context.uvw(0).x);
    }
    // A kind the switch has no variant for is an ordinary ray.
    const i32 kind = context.rayKind();
    return kind < 4 ? kind : 0;
}

void RaySwitcherMap::prepareForRendering() const {
    const Variants maps = mData.get(mData.maps);
    for (i32 k = 0; k < 4; ++k) {
        // The index is the ray kind, so the order of the variants must follow RayKind.
        Vantor::prepareColorOrMap(mRecords[k], maps[k]);
    }
}

RgbAlpha RaySwitcherMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mRecords[kindAt(context)], context, cache);
}

MonoAlpha RaySwitcherMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mRecords[kindAt(context)], context, cache);
}

Dir RaySwitcherMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mRecords[kindAt(context)], context, cache);
}

} // namespace Tulmar
