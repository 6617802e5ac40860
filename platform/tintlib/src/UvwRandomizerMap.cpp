#include "tintlib/UvwRandomizerMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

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
}

RgbAlpha UvwRandomizerMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mInput, context, cache);
}

MonoAlpha UvwRandomizerMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mInput, context, cache);
}

Dir UvwRandomizerMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mInput, context, cache);
}

} // namespace Tulmar
