#pragma once

#include "tulmar/data/GroupLayoutRegistrar.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/data/TypeDatabase.h"
#include "tulmar/data/TypeName.h"

#include <type_traits>

namespace Tulmar::DataObjects {

/// Registers the group struct S as a native type: a scratch S is constructed while a registrar is active, which
/// makes each of its property locators declare itself. The answer is the database's.
template <typename S> bool registerNativeGroup(const String& name, const i32 version = 1) {
    static_assert(std::is_base_of_v<Group<S>, S>, "a group struct derives from Group<itself>");
    GroupLayout layout;
    GroupLayoutRegistrar registrar(layout, typeid(S));
    { const S scratch; }
    registrar.finalizeRegistration();
    return TypeDatabase::instance().registerNativeType(GroupTypeDefinition(name, version, std::move(layout)),
                                                       typeid(S));
}

/// As above, named by S's qualified type name.
template <typename S> bool registerNativeGroup() {
    return registerNativeGroup<S>(Detail::getTypeNameFromTypeIndex(typeid(S)));
}

/// Arranges for S to be registered (by its qualified name, version 1) on first use or at start-up.
template <typename S> void addDelayedGroupRegistration() {
    TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(S), [] { return registerNativeGroup<S>(); }, RegistrationKind::GROUP_TYPE);
}

/// Makes E known with its named values; its storage is 1 or 4 bytes. Needed before a property of type E.
template <typename E>
const ExtendedEnumDefinition& autoRegisterExtendedEnum(const Stack<std::pair<String, E>>& values) {
    static_assert(std::is_enum_v<E> && (sizeof(E) == 1 || sizeof(E) == 4), "an enumeration of 1 or 4 bytes");
    Stack<ExtendedEnumDefinition::Item> items;
    for (const auto& [name, value] : values) {
        items.push({name, i32(value)});
    }
    return TypeDatabase::instance().registerExtendedEnum(
        typeid(E),
        ExtendedEnumDefinition(Detail::getTypeNameFromTypeIndex(typeid(E)), i32(sizeof(E)), std::move(items)));
}

} // namespace Tulmar::DataObjects
