#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Exception.h"
#include "tulmar/data/ExtendedEnum.h"
#include "tulmar/data/GroupLayout.h"
#include "tulmar/data/PropertyOptions.h"
#include "tulmar/data/TypeDatabase.h"

#include <memory>
#include <type_traits>

namespace Tulmar::DataObjects {

namespace Detail {

/// Accepts the values an extended enumeration names and refuses every other.
template <typename E> class ExtendedEnumValidator final : public PropertyValidator<E> {
public:
    explicit ExtendedEnumValidator(const ExtendedEnumDefinition& definition)
        : mDefinition(&definition) {}
    bool validate(E& value) const override { return mDefinition->contains(i32(value)); }
    bool sameAs(const IPropertyValidator& other) const override {
        const auto* same = dynamic_cast<const ExtendedEnumValidator*>(&other);
        return same && same->mDefinition->sameAs(*mDefinition);
    }

private:
    const ExtendedEnumDefinition* mDefinition;
};

template <typename T, typename Stored, typename U>
void applyOption(PropertyDefinition& property, const DefaultValue<U>& option) {
    property.setDefaultValue(std::any(Stored(option.value)));
}
template <typename T, typename Stored, typename U>
void applyOption(PropertyDefinition& property, const ClampToRange<U>& option) {
    static_assert(std::is_same_v<T, Stored>, "a list property takes no range");
    property.addValidator(std::make_shared<ClampValueToRangeValidator<T>>(T(option.minimum), T(option.maximum)));
}
template <typename T, typename Stored, typename U>
void applyOption(PropertyDefinition& property, const MinimumValue<U>& option) {
    static_assert(std::is_same_v<T, Stored>, "a list property takes no minimum");
    property.addValidator(std::make_shared<MinimumValueValidator<T>>(T(option.minimum)));
}
template <typename T, typename Stored> void applyOption(PropertyDefinition& property, const ReadOnly&) {
    property.setReadOnly();
}
template <typename T, typename Stored, typename U>
void applyOption(PropertyDefinition& property, const WithValidator<U>& option) {
    static_assert(std::is_same_v<Stored, U>, "the validator must take the stored type");
    property.addValidator(option.validator);
}
template <typename T, typename Stored, typename U>
void applyOption(PropertyDefinition& property, const CustomAccessors<U>& option) {
    static_assert(std::is_same_v<Stored, U>, "the accessors must take the stored type");
    const auto getter = option.getter;
    const auto setter = option.setter;
    property.setCustomAccessors(
        [getter](const GroupObject& group) { return std::any(getter(group)); },
        [setter](GroupObject& group, const std::any& value) { return setter(group, *std::any_cast<Stored>(&value)); });
}

} // namespace Detail

/// Collects the properties of the group type `groupType` while a scratch value of its struct is constructed.
/// While it lives (and until finalizeRegistration) it is the active registrar of its thread: the first group of
/// `groupType` constructed then is the scratch, whose property locators declare themselves. Any other group
/// built meanwhile (a nested group's default) is an ordinary one.
class GroupLayoutRegistrar : public Noncopyable {
public:
    GroupLayoutRegistrar(GroupLayout& layout, std::type_index groupType);
    ~GroupLayoutRegistrar();

    /// Whether a group of `type` being constructed is this registration's scratch (true once).
    bool claimScratch(std::type_index type);

    /// A single-value property of type T.
    template <typename T, typename... Options>
    const PropertyDefinition& registerProperty(const String& name, const Options&... options) {
        return declare<T, T>(name, PropertyKind::SINGLE, options...);
    }
    /// A list property of entries of type T (its value is a Stack<T>).
    template <typename T, typename... Options>
    const PropertyDefinition& registerListProperty(const String& name, const Options&... options) {
        return declare<T, Stack<T>>(name, PropertyKind::LIST, options...);
    }

    /// Adds a property built by the caller. Stops after finalizeRegistration or on a repeated name.
    const PropertyDefinition& addProperty(PropertyDefinition property);
    /// Ends the registration; the thread's previous registrar (if any) becomes active again.
    void finalizeRegistration();

private:
    template <typename T, typename Stored, typename... Options>
    const PropertyDefinition& declare(const String& name, const PropertyKind kind, const Options&... options) {
        PropertyDefinition property(name, Detail::valueTypeInfo<T>(), Detail::valueTypeInfo<Stored>(), kind,
                                    defaultOf<Stored>());
        if constexpr (std::is_enum_v<T> && std::is_same_v<T, Stored>) {
            const ExtendedEnumDefinition* enumeration = TypeDatabase::instance().lookupExtendedEnum(typeid(T));
            // An enumeration property needs its named values (autoRegisterExtendedEnum) before use.
            TULMAR_ASSERT(enumeration != nullptr);
            property.addValidator(std::make_shared<Detail::ExtendedEnumValidator<T>>(*enumeration));
        }
        (Detail::applyOption<T, Stored>(property, options), ...);
        if constexpr (std::is_enum_v<T> && std::is_same_v<T, Stored>) {
            TULMAR_ASSERT(TypeDatabase::instance().lookupExtendedEnum(typeid(T))->contains(
                i32(*std::any_cast<T>(&property.defaultValue()))));
        }
        return addProperty(std::move(property));
    }

    template <typename Stored> static std::any defaultOf() { return std::any(Stored()); }

    GroupLayout& mLayout;
    std::type_index mGroupType;
    GroupLayoutRegistrar* mPrevious;
    bool mScratchClaimed = false;
    bool mFinalized = false;
};

} // namespace Tulmar::DataObjects
