/*
 * Registers the material handle classes, their abstract bases and the data groups while the
 * library's static objects are initialised. registerAll enters the classes at once and collects
 * the names it gets back, then queues the groups for later; two of the groups take along a
 * function that registers an enum. The list of names is kept for the life of the library and
 * handed out by reference.
 */
#include "VantorMaxShared/MaterialTypes.h"

#include "VantorMaxShared/QueueGroupRegistration.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/Medium.h"

namespace Tulmar::Vantor {

namespace {

using namespace DataObjects;

void registerParticleModes() {
    autoRegisterExtendedEnum<ParticleMtlData::ParticleMode>({{u"Bubble", ParticleMtlData::ParticleMode::BUBBLE},
                                                             {u"Splashes", ParticleMtlData::ParticleMode::SPLASHES},
                                                             {u"Points", ParticleMtlData::ParticleMode::POINTS}});
}

void registerMappingModes() {
    autoRegisterExtendedEnum<SimpleMediumParams::TextureMappingMode>(
        {{u"Mapping2D", SimpleMediumParams::TextureMappingMode::MAPPING_2D},
         {u"Mapping3D", SimpleMediumParams::TextureMappingMode::MAPPING_3D}});
}

Stack<String> registerAll() {
    Stack<String> names;
    names.push(Entity::registerClass<HairMtlHandle>());
    names.push(Entity::registerClass<LayeredMtlHandle>());
    names.push(Entity::registerClass<NativeMtlHandle>());
    names.push(Entity::registerClass<ParticleMtlHandle>());
    names.push(Entity::registerClass<RaySwitcherMtlHandle>());
    names.push(Entity::registerClass<ShadowCatcherMtlHandle>());
    names.push(Entity::registerClass<SimpleMediumParams>());
    names.push(Entity::registerClass<SkinMtlHandle>());
    names.push(Entity::registerClass<UnsupportedMtlHandle>());
    names.push(Entity::registerAbstractClass<IMaterialHandle>());
    names.push(Entity::registerAbstractClass<IMediumParams>());

    queueGroupRegistration<BumpData>();
    queueGroupRegistration<CommonMtlData>();
    queueGroupRegistration<EmissionData>();
    queueGroupRegistration<HairMtlData>();
    queueGroupRegistration<LayeredMtlData>();
    // The enum function is passed, not called, so the enum is registered through the queue and not
    // together with the classes above.
    queueGroupRegistration<SimpleMediumParams::MediumParamsData>(registerMappingModes);
    queueGroupRegistration<NativeMtlData>();
    queueGroupRegistration<ParticleMtlData>(registerParticleModes);
    queueGroupRegistration<RaySwitcherMtlData>();
    queueGroupRegistration<ShadowCatcherMtlData>();
    queueGroupRegistration<SkinMtlData>();
    queueGroupRegistration<UnsupportedMtlData>();
    return names;
}

// This initialiser is the only call of registerAll; without it the registrations would be lost
// along with the names.
const Stack<String> REGISTERED_NAMES = registerAll();

} // namespace

// Static initialisers of other units may run before the list is filled and must not rely on it.
const Stack<String>& registeredMaterialClassNames() {
    return REGISTERED_NAMES;
}

} // namespace Tulmar::Vantor
