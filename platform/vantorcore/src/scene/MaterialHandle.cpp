/*
 * Answers whether a material gives off light, and registers the material data groups and handle
 * classes. Layered and ray-switcher handles pass hasEmission() on to the materials they contain,
 * until a NativeMtlHandle answers from its own EmissionData through emits(). Registration is a
 * side effect of initialising the constant REGISTERED during static initialisation.
 */
#include "vantor/scene/MaterialHandle.h"

#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

bool glows(const EmissionData& emission) {
    if (!emission.get(emission.enabled)) {
        return false;
    }
    const MaterialMapSlot color = emission.get(emission.color);
    // A map counts as glowing without being sampled, even if it is black. Without a map, one
    // channel above zero is enough: (0, 0, 0.2) glows with multiplier 1, but not with multiplier
    // 0.
    return color.multiplier != 0.f && (color.usesMap() || color.color.maxComponent() > 0.f);
}

bool emits(const EmissionData& emission) {
    // Narrower than glows(): a material with noLightEmission set still glows but does not count as
    // emitting.
    return glows(emission) && !emission.get(emission.noLightEmission);
}

bool NativeMtlHandle::hasEmission() const {
    return emits(data().get(data().emission));
}

bool LayeredMtlHandle::hasEmission() const {
    // The base material and the material of a layer may be null; a null one simply adds no
    // emission.
    const SharedPtr<IMaterialHandle> base = data().get(data().baseMaterial);
    if (base && base->hasEmission()) {
        return true;
    }
    for (const LayeredMtlData::MtlEntry& layer : data().get(data().layers)) {
        if (layer.material && layer.material->hasEmission()) {
            return true;
        }
    }
    return false;
}

bool RaySwitcherMtlHandle::hasEmission() const {
    const SharedPtr<IMaterialHandle> base = data().get(data().baseMaterial);
    return base && base->hasEmission();
}

namespace {

template <typename S> void addGroup() {
    DataObjects::addDelayedGroupRegistration<S>();
}

const bool REGISTERED = [] {
    using DataObjects::TypeDatabase;
    addGroup<BumpData>();
    addGroup<CommonMtlData>();
    addGroup<EmissionData>();
    addGroup<DisplacementData>();
    addGroup<NativeMtlData>();
    addGroup<UnsupportedMtlData>();
    addGroup<RaySwitcherMtlData>();
    addGroup<LayeredMtlData>();
    addGroup<HairMtlData>();
    addGroup<SkinMtlData>();
    addGroup<ShadowCatcherMtlData>();
    // This group brings its own enum, so it needs a handwritten callback that registers the enum
    // ahead of the group using it.
    TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(ParticleMtlData),
        [] {
            DataObjects::autoRegisterExtendedEnum<ParticleMtlData::ParticleMode>(
                {{u"Bubble", ParticleMtlData::ParticleMode::BUBBLE},
                 {u"Splashes", ParticleMtlData::ParticleMode::SPLASHES},
                 {u"Points", ParticleMtlData::ParticleMode::POINTS}});
            return DataObjects::registerNativeGroup<ParticleMtlData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);

    Entity::registerAbstractClass<IMaterialHandle>();
    Entity::registerClass<NativeMtlHandle>();
    Entity::registerClass<LayeredMtlHandle>();
    Entity::registerClass<RaySwitcherMtlHandle>();
    Entity::registerClass<ShadowCatcherMtlHandle>();
    Entity::registerClass<HairMtlHandle>();
    Entity::registerClass<SkinMtlHandle>();
    Entity::registerClass<ParticleMtlHandle>();
    Entity::registerClass<UnsupportedMtlHandle>();
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
