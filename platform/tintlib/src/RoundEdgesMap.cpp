#include "tintlib/RoundEdgesMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    using R = RoundEdgesMap;
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(R::RoundEdgesMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<R::Algorithm>(
                {{u"raytraced", R::Algorithm::RAYTRACED}, {u"geometry", R::Algorithm::GEOMETRY}});
            DataObjects::autoRegisterExtendedEnum<R::ExcludeMode>(
                {{u"none", R::ExcludeMode::NONE},
                 {u"otherObjects", R::ExcludeMode::OTHER_OBJECTS},
                 {u"list", R::ExcludeMode::LIST},
                 {u"otherMaterials", R::ExcludeMode::OTHER_MATERIALS}});
            return DataObjects::registerNativeGroup<R::RoundEdgesMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<R>();
    return true;
}();

} // namespace

void RoundEdgesMap::prepareForRendering() const {
    mAdditional = Detail::prepareColorOrMap(mData.get(mData.additionalBump));
    mStrength = mData.get(mData.additionalBumpStrength);
}

RgbAlpha RoundEdgesMap::evalColorImpl(const IShadeContext&, MapCache*) const {
    return {Rgb(0.f, 0.f, 0.f, 1.f), 1.f};
}

MonoAlpha RoundEdgesMap::evalMonoImpl(const IShadeContext&, MapCache*) const {
    return {0.f, 1.f};
}

Dir RoundEdgesMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mAdditional, context, cache) * mStrength;
}

} // namespace Tulmar
