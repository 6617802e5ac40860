#include "VantorMaxShared/rendererTools/RendererDataObjects.h"

#include "VantorMaxShared/MaxDataObjects.h"
#include "VantorMaxShared/maps/CheckerMap.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxShared/maps/substitutions/ForwardingNodeWrapper.h"

#include "tintlib/CellularMap.h"
#include "tintlib/ColorCorrectMap.h"
#include "tintlib/GradientMap.h"
#include "tintlib/MaxFalloffMap.h"
#include "tintlib/MixMap.h"
#include "tintlib/NoiseMap.h"
#include "tintlib/TextureMap.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/data/TypeName.h"

namespace Tulmar::Vantor {

namespace {

using namespace DataObjects;

template <typename T> String entityClass() {
    return Entity::registerClass<T>();
}

/// Queues the group G. A layer that declares G with its enumerations or under its own name queues it too; looking
/// it up runs that registration, and only a group nobody else declares is registered here by its type name.
template <typename G> String groupType() {
    TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(G),
        [] {
            return TypeDatabase::instance().lookupNativeGroupDefinition(typeid(G)) != nullptr ||
                   registerNativeGroup<G>();
        },
        RegistrationKind::GROUP_TYPE);
    return DataObjects::Detail::getTypeNameFromTypeIndex(typeid(G));
}

Stack<String> registerAll() {
    // The layer's own map classes first: their factories give the maps their UV mappers, and their groups carry
    // their enumerations.
    registerNativeMapClasses();
    Stack<String> names;
    buildSubstitutionTable();
    names.push(u"substitution table");
    names.push(groupType<DummyIMapHolderUser>());
    names.push(groupType<MaxBitmapInfo>());
    names.push(groupType<MaxINodeInfo>());
    names.push(paramIdPropertyPrefix());
    names.push(entityClass<ColorCorrectMap>());
    names.push(groupType<ColorCorrectMap::ColorCorrectMapData>());
    names.push(entityClass<NormalMap>());
    names.push(groupType<NormalMap::NormalMapData>());
    names.push(entityClass<CellularMap>());
    names.push(entityClass<CheckerMap>());
    names.push(entityClass<GradientMap>());
    names.push(entityClass<TextureMap::ImageData>());
    names.push(entityClass<MixMap>());
    names.push(entityClass<NoiseMap>());
    names.push(entityClass<TextureMap>());
    names.push(groupType<CheckerMap::CheckerMapData>());
    names.push(groupType<CellularMap::Data>());
    names.push(groupType<GradientMap::Data>());
    names.push(groupType<NoiseMap::Data>());
    names.push(groupType<GradientMap::GradientStop>());
    names.push(groupType<TextureMap::ImageData::ImageDataData>());
    names.push(groupType<MixMap::MixMapData>());
    names.push(groupType<TextureMap::TextureMapData>());
    names.push(entityClass<MaxFalloffMap>());
    names.push(groupType<MaxFalloffMap::Data>());
    return names;
}

const Stack<String> REGISTERED = registerAll();

} // namespace

const Stack<String>& rendererDataObjectRegistrations() {
    return REGISTERED;
}

} // namespace Tulmar::Vantor
