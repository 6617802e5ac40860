#include "tintlib/AoMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(AoMap::AoMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<AoMap::NormalMode>({{u"Outside", AoMap::NormalMode::OUTSIDE},
                                                                      {u"Inside", AoMap::NormalMode::INSIDE},
                                                                      {u"Both", AoMap::NormalMode::BOTH}});
            DataObjects::autoRegisterExtendedEnum<AoMap::ExcludeMode>({{u"List", AoMap::ExcludeMode::LIST},
                                                                       {u"Same", AoMap::ExcludeMode::SAME},
                                                                       {u"Other", AoMap::ExcludeMode::OTHER}});
            return DataObjects::registerNativeGroup<AoMap::AoMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<AoMap>();
    return true;
}();

} // namespace

void AoMap::prepareForRendering() const {
    mUnoccluded = Detail::prepareColorOrMap(mData.get(mData.colorUnoccluded));
}

RgbAlpha AoMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mUnoccluded, context, cache);
}

MonoAlpha AoMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mUnoccluded, context, cache);
}

Dir AoMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
