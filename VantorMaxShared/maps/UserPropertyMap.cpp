/*
 * Shades with a named user property found at the shading point, or with a default colour or mono
 * value when it is absent. `prepareForRendering` must run before any evaluation, as it fills the
 * key, the hash state and the prepared defaults that the evaluations read.
 */
#include "VantorMaxShared/maps/UserPropertyMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/maps/AttributeKeys.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

namespace {

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<UserPropertyMap>();
    DataObjects::addDelayedGroupRegistration<UserPropertyMap::UvwRandomizerData>();
    return true;
}();

constexpr f32 THIRD = 0.33333334f;

} // namespace

void UserPropertyMap::prepareForRendering() const {
    Vantor::prepareColorOrMap(mDefaultColor, mData.get(mData.defaultColor));
    Vantor::prepareColorOrMap(mDefaultMono, mData.get(mData.defaultMono));
    mKey = std::string(Vantor::AttributeKeys::USER_PROPERTY_PREFIX) + mData.get(mData.name).toAscii();
    // The prefix is hashed once here; `lookUp` continues from this state with the name alone for
    // each shading point.
    mPrefixState = Vantor::hashAttributeKey(Vantor::AttributeKeys::USER_PROPERTY_PREFIX);
}

const f32* UserPropertyMap::lookUp(const IShadeContext& context) const {
    const std::string_view name = std::string_view(mKey).substr(Vantor::AttributeKeys::USER_PROPERTY_PREFIX.size());
    const void* const* found = context.findAttribute(0, Vantor::continueAttributeKeyHash(mPrefixState, name));
    // An entry that holds a null pointer also gives null, so callers use their default. Otherwise
    // the data must hold at least three floats.
    return found != nullptr ? static_cast<const f32*>(*found) : nullptr;
}

RgbAlpha UserPropertyMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    if (const f32* value = lookUp(context)) {
        return {Rgb(value[0], value[1], value[2], 1.f), 1.f};
    }
    return Detail::evalColor(mDefaultColor, context, cache);
}

MonoAlpha UserPropertyMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    if (const f32* value = lookUp(context)) {
        // The mean of the three components: (0.3, 0.6, 0.9) gives about 0.6.
        return {value[0] * THIRD + value[1] * THIRD + value[2] * THIRD, 1.f};
    }
    return Detail::evalMono(mDefaultMono, context, cache);
}

Dir UserPropertyMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    // The property is not looked up for bump, which comes from the default colour alone.
    return Detail::evalBump(mDefaultColor, context, cache);
}

} // namespace Tulmar
