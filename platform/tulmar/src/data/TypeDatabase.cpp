/*
 * Keeps one definition for each registered group type and extended enumeration of the process.
 * Group registrations can be queued as callbacks, which run when a lookup needs them or when
 * runDelayedRegistrations is called. The map by name owns the group definitions, and the map of
 * native types only points into it. Each access to the maps holds the mutex, which must be
 * recursive, since lookups and the callbacks they run lock it again on the same thread. Nothing
 * here removes or changes a definition once it is inserted, so references stay valid after the
 * lock is released.
 */
#include "tulmar/data/TypeDatabase.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::DataObjects {

// Returns a reference to the pointer so that a registrar can exchange it. Each thread has its own,
// so registrations on different threads do not mix.
GroupLayoutRegistrar*& TypeDatabase::ThreadContext::active() {
    thread_local GroupLayoutRegistrar* registrar = nullptr;
    return registrar;
}

GroupLayoutRegistrar* TypeDatabase::ThreadContext::activeRegistrar() {
    return active();
}

TypeDatabase& TypeDatabase::instance() {
    // Created on first use, so static initializers in other source files can register types
    // whatever order they run in.
    static TypeDatabase database;
    return database;
}

void TypeDatabase::addDelayedRegistrationCallback(const std::type_index type, RegistrationCallback callback,
                                                  const RegistrationKind kind) {
    TULMAR_ASSERT(callback && kind == RegistrationKind::GROUP_TYPE);
    const std::lock_guard lock(mMutex);
    mPending.push(Pending{type, std::move(callback)});
}

void TypeDatabase::runDelayedRegistrations() {
    runPending(nullptr);
}

void TypeDatabase::runPending(const std::type_index* onlyType) {
    const std::lock_guard lock(mMutex);
    // A callback may look up other types (a nested group) and so run their callbacks first; each entry is
    // taken out before it runs, so it runs once even then.
    for (i32 i = 0; i < mPending.size();) {
        if (onlyType && mPending[i].type != *onlyType) {
            ++i;
            continue;
        }
        // A copy, because the entry is gone by the time of the call.
        const RegistrationCallback callback = mPending[i].callback;
        mPending.removeAt(i);
        callback();
        // The callback may have added or removed entries, so the old index means nothing now. With
        // A, B and C queued and only B wanted, B runs at index 1, then A and C are passed over
        // from 0.
        i = 0;
    }
}

const GroupTypeDefinition& TypeDatabase::insert(GroupTypeDefinition definition) {
    // The key is built first because the definition is moved from further down.
    auto key = std::make_pair(definition.name(), definition.version());
    if (const auto found = mByName.find(key); found != mByName.end()) {
        // One type may be registered by several libraries of the process; they must agree on it.
        TULMAR_ASSERT(found->second->sameAs(definition));
        return *found->second;
    }
    auto owned = std::make_unique<const GroupTypeDefinition>(std::move(definition));
    const GroupTypeDefinition& result = *owned;
    mByName.emplace(std::move(key), std::move(owned));
    return result;
}

bool TypeDatabase::registerNativeType(GroupTypeDefinition definition, const std::type_index type) {
    if (definition.name().isEmpty()) {
        return false;
    }
    const std::lock_guard lock(mMutex);
    if (const auto found = mNative.find(type); found != mNative.end()) {
        TULMAR_ASSERT(found->second->sameAs(definition));
        return true;
    }
    // If the name and version are already known, for instance from registerForeignType, the type
    // is tied to that definition and no second one is made.
    mNative.emplace(type, &insert(std::move(definition)));
    return true;
}

const GroupTypeDefinition& TypeDatabase::registerForeignType(GroupTypeDefinition definition) {
    TULMAR_ASSERT(!definition.name().isEmpty());
    const std::lock_guard lock(mMutex);
    return insert(std::move(definition));
}

const GroupTypeDefinition* TypeDatabase::lookupGroupDefinition(const String& name, const i32 version) {
    const std::lock_guard lock(mMutex);
    // A queued entry carries its type but no name, so all of them have to run before a name can be
    // looked up.
    runPending(nullptr);
    const auto found = mByName.find(std::make_pair(name, version));
    return found == mByName.end() ? nullptr : found->second.get();
}

const GroupTypeDefinition* TypeDatabase::lookupNativeGroupDefinition(const std::type_index type) {
    const std::lock_guard lock(mMutex);
    // The type is known here, so callbacks of other types stay queued unless this one needs them.
    runPending(&type);
    const auto found = mNative.find(type);
    return found == mNative.end() ? nullptr : found->second;
}

const GroupTypeDefinition& TypeDatabase::checkGroupDefinition(const GroupTypeDefinition* definition) {
    TULMAR_ASSERT(definition != nullptr);
    return *definition;
}

const PropertyDefinition& TypeDatabase::checkGroupProperty(const GroupTypeDefinition& definition, const String& name,
                                                           const Detail::ValueTypeInfo& elementType,
                                                           const PropertyKind kind) {
    const PropertyDefinition* property = definition.layout().find(name);
    TULMAR_ASSERT(property != nullptr && property->elementType() == elementType && property->kind() == kind);
    return *property;
}

const ExtendedEnumDefinition& TypeDatabase::registerExtendedEnum(const std::type_index type,
                                                                 ExtendedEnumDefinition definition) {
    const std::lock_guard lock(mMutex);
    if (const auto found = mEnums.find(type); found != mEnums.end()) {
        // Enumerations are keyed by type alone, so a second registration must match the first in
        // full and gets the first one back.
        TULMAR_ASSERT(found->second->sameAs(definition));
        return *found->second;
    }
    auto owned = std::make_unique<const ExtendedEnumDefinition>(std::move(definition));
    const ExtendedEnumDefinition& result = *owned;
    mEnums.emplace(type, std::move(owned));
    return result;
}

const ExtendedEnumDefinition* TypeDatabase::lookupExtendedEnum(const std::type_index type) const {
    const std::lock_guard lock(mMutex);
    const auto found = mEnums.find(type);
    return found == mEnums.end() ? nullptr : found->second.get();
}

} // namespace Tulmar::DataObjects
