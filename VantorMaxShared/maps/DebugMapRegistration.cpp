/*
 * Makes debug maps and registers their class, with a run-time type test and a factory, for the
 * base library.
 */
#include "VantorMaxShared/maps/DebugMapRegistration.h"

#include "VantorMaxShared/QueueGroupRegistration.h"

#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

namespace {

bool isDebugMap(const Entity& entity) {
    return dynamic_cast<const DebugMap*>(&entity) != nullptr;
}

void registerModeNames() {
    DataObjects::autoRegisterExtendedEnum<DebugMap::Mode>(debugMapModeNames());
}

} // namespace

SharedPtr<DebugMap> makeSharedDebugMap() {
    return makeShared<DebugMap>();
}

String registerDebugMapClass() {
    // The mode names go along as a callback of the queued group registration, while the entity
    // class is registered directly and supplies the returned name.
    queueGroupRegistration<DebugMap::DebugMapData>(registerModeNames);
    return Entity::registerClass(typeid(DebugMap), isDebugMap, [] { return EntityHolder<Entity>(makeSharedDebugMap()); });
}

} // namespace Tulmar::Vantor
