/*
 * Keeps a process-wide registry of entity classes, so that entities can be created and tested by
 * class name. Registration files a type test and, for concrete classes, a factory under the C++
 * type; creation and instance tests look the record up by name, while an entity finds its own name
 * through its type. One mutex guards the map. Saving and loading pass the entity's data group, if
 * it has one, to the group serialization.
 */
#include "tulmar/data/Entity.h"

#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupSerialization.h"
#include "tulmar/data/TypeName.h"

#include <mutex>
#include <unordered_map>

namespace Tulmar {

namespace {

struct ClassRecord {
    String name;
    Entity::TypeTest typeTest;
    Entity::Factory factory; // empty for an abstract class
};

class ClassRegistry {
public:
    static ClassRegistry& instance() {
        static ClassRegistry registry;
        return registry;
    }

    String add(const std::type_index type, Entity::TypeTest typeTest, Entity::Factory factory) {
        TULMAR_ASSERT(typeTest);
        const std::lock_guard lock(mMutex);
        const auto found = mByType.find(type);
        // Registering a type again keeps the first record and returns its name; the new test and
        // factory are dropped.
        if (found != mByType.end()) {
            return found->second.name;
        }
        String name = DataObjects::Detail::getTypeNameFromTypeIndex(type);
        mByType.emplace(type, ClassRecord{name, std::move(typeTest), std::move(factory)});
        return name;
    }

    Optional<ClassRecord> find(const String& name) const {
        const std::lock_guard lock(mMutex);
        // The map is keyed by type, so a lookup by name scans the records. The match is returned
        // as a copy, which the caller can use after the lock is released.
        for (const auto& [type, record] : mByType) {
            if (record.name == name) {
                return record;
            }
        }
        return NONE;
    }

    Optional<String> nameOf(const std::type_index type) const {
        const std::lock_guard lock(mMutex);
        const auto found = mByType.find(type);
        return found == mByType.end() ? Optional<String>() : found->second.name;
    }

private:
    mutable std::mutex mMutex;
    std::unordered_map<std::type_index, ClassRecord> mByType;
};

} // namespace

String Entity::registerClass(const std::type_index type, TypeTest typeTest, Factory factory) {
    TULMAR_ASSERT(factory);
    return ClassRegistry::instance().add(type, std::move(typeTest), std::move(factory));
}

String Entity::registerAbstractClass(const std::type_index type, TypeTest typeTest) {
    return ClassRegistry::instance().add(type, std::move(typeTest), nullptr);
}

EntityHolder<Entity> Entity::create(const String& className) {
    // The factory runs outside the registry's lock: it may register or create other classes.
    const Optional<ClassRecord> record = ClassRegistry::instance().find(className);
    // An unknown name and an abstract class both give an empty holder.
    if (!record || !record->factory) {
        return {};
    }
    return record->factory();
}

bool Entity::isInstanceOf(const Entity& entity, const String& className) {
    const Optional<ClassRecord> record = ClassRegistry::instance().find(className);
    return record && record->typeTest(entity);
}

String Entity::className() const {
    // The lookup uses the exact type, so a subclass that was not registered itself gets an empty
    // name, not that of its base.
    return ClassRegistry::instance().nameOf(typeid(*this)).value_or(String());
}

void Entity::saveInternalData(ISerializer& serializer) const {
    if (const DataObjects::GroupObject* group = dataGroup()) {
        DataObjects::saveGroup(serializer, *group);
    }
}

void Entity::loadInternalData(IDeserializer& deserializer) {
    if (DataObjects::GroupObject* group = dataGroup()) {
        DataObjects::loadGroup(deserializer, *group);
    }
}

} // namespace Tulmar
