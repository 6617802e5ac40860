#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/data/ExtendedEnum.h"
#include "tulmar/data/GroupLayout.h"

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Tulmar::DataObjects {

class GroupLayoutRegistrar;

enum class RegistrationKind : i32 { GROUP_TYPE = 1 };

/// The process-wide register of group types: native ones (declared by a C++ group struct, found by its type)
/// and foreign ones (built at run time, found by name and version). Registered types live for the whole process.
/// Safe to use from several threads.
class TypeDatabase : public Noncopyable {
public:
    using RegistrationCallback = Function<bool()>;

    /// Which registrar, if any, the current thread is filling. While one is active, the first group struct of
    /// the registered type constructed on the thread declares its properties instead of binding them.
    class ThreadContext {
    public:
        static GroupLayoutRegistrar* activeRegistrar();

    private:
        friend class GroupLayoutRegistrar;
        static GroupLayoutRegistrar*& active();
    };

    TypeDatabase() = default;
    static TypeDatabase& instance();

    /// The callback registers `type`; it runs once, when the type is first looked up or when
    /// runDelayedRegistrations is called (start-up), whichever comes first.
    void addDelayedRegistrationCallback(std::type_index type, RegistrationCallback callback, RegistrationKind kind);
    /// Runs every callback not run yet, in the order they were added.
    void runDelayedRegistrations();

    /// Registers the group type declared by the C++ type `type`. The same definition registered again is
    /// accepted; another layout (or version) under a known name or type stops. False for an unnamed definition.
    bool registerNativeType(GroupTypeDefinition definition, std::type_index type);
    /// Registers a type built at run time; an identical registration answers the known definition, a different
    /// one under the same name and version stops.
    const GroupTypeDefinition& registerForeignType(GroupTypeDefinition definition);

    /// Runs the pending registrations first. Null when unknown.
    const GroupTypeDefinition* lookupGroupDefinition(const String& name, i32 version);
    /// Runs the pending registrations of `type` first. Null when unknown.
    const GroupTypeDefinition* lookupNativeGroupDefinition(std::type_index type);

    /// Stops when the definition is missing.
    static const GroupTypeDefinition& checkGroupDefinition(const GroupTypeDefinition* definition);
    /// The named property; stops when it is missing or of another element type or kind.
    static const PropertyDefinition& checkGroupProperty(const GroupTypeDefinition& definition, const String& name,
                                                        const Detail::ValueTypeInfo& elementType, PropertyKind kind);

    /// Same rule as group types: an identical repeat is accepted, a different one stops.
    const ExtendedEnumDefinition& registerExtendedEnum(std::type_index type, ExtendedEnumDefinition definition);
    const ExtendedEnumDefinition* lookupExtendedEnum(std::type_index type) const;

private:
    struct Pending {
        std::type_index type;
        RegistrationCallback callback;
    };

    const GroupTypeDefinition& insert(GroupTypeDefinition definition);
    void runPending(const std::type_index* onlyType);

    mutable std::recursive_mutex mMutex;
    Stack<Pending> mPending;
    std::map<std::pair<String, i32>, std::unique_ptr<const GroupTypeDefinition>> mByName;
    std::unordered_map<std::type_index, const GroupTypeDefinition*> mNative;
    std::unordered_map<std::type_index, std::unique_ptr<const ExtendedEnumDefinition>> mEnums;
};

} // namespace Tulmar::DataObjects
