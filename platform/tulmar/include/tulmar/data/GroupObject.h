#pragma once

#include "tulmar/core/Exception.h"
#include "tulmar/core/Expected.h"
#include "tulmar/data/GroupLayout.h"
#include "tulmar/data/GroupLayoutRegistrar.h"
#include "tulmar/data/Observable.h"
#include "tulmar/data/TypeDatabase.h"

#include <any>
#include <string_view>
#include <typeindex>

namespace Tulmar::DataObjects {

template <typename T> class PropertyLocator;
template <typename T> class ListPropertyLocator;

/// A value of a group type: one stored value per property of its layout, and its observers.
///
/// Every write follows one contract: the property must be writable (else an exception); a property with its
/// own accessors gets the value through its setter; otherwise the validators may adjust or refuse the value, an
/// equal value is skipped, and a stored change is told to the property's observers, then the object's. The
/// answer tells whether the value changed.
class GroupObject : public Observable {
public:
    /// A group of `definition` holding its defaults.
    explicit GroupObject(const GroupTypeDefinition& definition);
    /// A group of the registered type of that name and version.
    static Expected<GroupObject> construct(const String& name, i32 version);

    // A plain copy or assignment takes the values silently and keeps the target's observers; assign() is the
    // notifying form. A move takes the values along and leaves the moved-from group holding its defaults.
    GroupObject(const GroupObject&) = default;
    GroupObject& operator=(const GroupObject&) = default;
    GroupObject(GroupObject&&) noexcept = default;
    GroupObject& operator=(GroupObject&&) noexcept = default;

    /// Null only for the scratch value that declares a type during its registration.
    const GroupTypeDefinition* definition() const { return mDefinition; }

    template <typename T> T value(const PropertyDefinition& property) const {
        checkType(property, typeid(T));
        if (property.hasCustomAccessors()) {
            std::any result = property.customGetter()(*this);
            checkType(property, result.type());
            return std::any_cast<T>(std::move(result));
        }
        return *std::any_cast<T>(&currentValue(property));
    }
    template <typename T> bool setValue(const PropertyDefinition& property, T value) {
        checkType(property, typeid(T));
        return setStoredValue(property, std::any(std::move(value)));
    }
    /// Appends to a list property (through the write contract, with the longer list).
    template <typename T> bool appendListValue(const PropertyDefinition& property, T entry) {
        Stack<T> list = value<Stack<T>>(property);
        list.push(std::move(entry));
        return setValue(property, std::move(list));
    }

    template <typename T> T get(const PropertyLocator<T>& locator) const { return value<T>(locator.property()); }
    template <typename T, typename U> bool set(const PropertyLocator<T>& locator, U&& newValue) {
        // Made in its type-erased place: the value is built once, not built and then moved or copied in.
        return setStoredValue(locator.property(), std::any(std::in_place_type<T>, std::forward<U>(newValue)));
    }
    template <typename T> Stack<T> get(const ListPropertyLocator<T>& locator) const {
        return value<Stack<T>>(locator.property());
    }
    template <typename T> bool set(const ListPropertyLocator<T>& locator, Stack<T> list) {
        return setValue<Stack<T>>(locator.property(), std::move(list));
    }
    template <typename T, typename U> bool append(const ListPropertyLocator<T>& locator, U&& entry) {
        return appendListValue<T>(locator.property(), T(std::forward<U>(entry)));
    }

    /// The write contract on a type-erased value (which must hold the property's stored type).
    bool setStoredValue(const PropertyDefinition& property, std::any value);
    /// The stored value as it is kept (the storage's, even for a property with its own accessors).
    const std::any& storedValue(const PropertyDefinition& property) const;

    /// Takes every value of `other`, which must be of the same type; observers of each changed property, then
    /// the object's observers once, are told. True when anything changed.
    bool assign(const GroupObject& other);

    /// Same type definition and all values equal.
    friend bool operator==(const GroupObject& a, const GroupObject& b);

protected:
    /// For group structs (through Group<Self>): binds to the registered native type of `nativeType`, or, when this
    /// thread is registering that type, becomes the scratch value that declares it.
    explicit GroupObject(std::type_index nativeType);

private:
    friend void Detail::loadGroupValues(IDeserializer& deserializer, GroupObject& group, const String& prefix);

    void checkType(const PropertyDefinition& property, std::type_index type) const;
    struct Slot {
        i32 index;
        std::any value;
    };
    /// Where the property's slot is or would go in the slots.
    i32 slotPosition(const PropertyDefinition& property) const;
    /// The slot of the property, or null while it was never written.
    const Slot* findSlot(const PropertyDefinition& property) const;
    /// The slot's value, or the property's default for a slot never written (or moved away with the group).
    const std::any& currentValue(const PropertyDefinition& property) const {
        const Slot* slot = findSlot(property);
        return slot != nullptr && slot->value.has_value() ? slot->value : property.defaultValue();
    }
    /// The property's slot, made (empty) when it has none.
    std::any& writableSlot(const PropertyDefinition& property);

    const GroupTypeDefinition* mDefinition = nullptr;
    /// The written properties' values in property order; a property without a slot holds its default. A new group
    /// allocates nothing and a copy copies only what was written (a group type may have dozens of properties, most
    /// left at their defaults).
    Stack<Slot> mValues;
};

/// Base of a group struct `Self`, whose members are property locators.
template <typename Self> class Group : public GroupObject {
protected:
    Group()
        : GroupObject(typeid(Self)) {}
};

namespace Detail {
/// The registrar whose scratch group is being constructed (a group without a definition is always one).
GroupLayoutRegistrar& scratchRegistrar();
const PropertyDefinition* locateProperty(const GroupObject& owner, std::u16string_view name,
                                         const ValueTypeInfo& element, PropertyKind kind);
} // namespace Detail

/// A member of a group struct naming one property. Declared during registration, bound to the registered
/// property afterwards (stopping when the registered type lacks it or has it with another type).
template <typename T> class PropertyLocator {
public:
    template <typename... Options>
    PropertyLocator(GroupObject& owner, const std::u16string_view name, const Options&... options) {
        if (!owner.definition()) {
            Detail::scratchRegistrar().registerProperty<T>(String(name), options...);
        } else {
            mProperty = Detail::locateProperty(owner, name, Detail::valueTypeInfo<T>(), PropertyKind::SINGLE);
        }
    }
    const PropertyDefinition& property() const {
        TULMAR_ASSERT(mProperty != nullptr);
        return *mProperty;
    }

private:
    const PropertyDefinition* mProperty = nullptr;
};

/// As PropertyLocator, for a list property of entries of type T.
template <typename T> class ListPropertyLocator {
public:
    template <typename... Options>
    ListPropertyLocator(GroupObject& owner, const std::u16string_view name, const Options&... options) {
        if (!owner.definition()) {
            Detail::scratchRegistrar().registerListProperty<T>(String(name), options...);
        } else {
            mProperty = Detail::locateProperty(owner, name, Detail::valueTypeInfo<T>(), PropertyKind::LIST);
        }
    }
    const PropertyDefinition& property() const {
        TULMAR_ASSERT(mProperty != nullptr);
        return *mProperty;
    }

private:
    const PropertyDefinition* mProperty = nullptr;
};

} // namespace Tulmar::DataObjects
