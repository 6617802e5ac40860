#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/data/PropertyValidator.h"
#include "tulmar/data/ValueType.h"

#include <any>
#include <memory>

namespace Tulmar::DataObjects {

class GroupObject;

/// A property holds one value, or a list of values (stored as Stack<element>).
enum class PropertyKind : i32 { SINGLE = 0, LIST = 1 };

/// One named, typed property of a group layout: its default, its validators and how it is written.
class PropertyDefinition {
public:
    enum Flags : u32 {
        READ_ONLY = 1,
        /// Reads and writes go through the property's own getter and setter instead of the storage.
        CUSTOM_ACCESSORS = 4,
    };
    using CustomGetter = Function<std::any(const GroupObject&)>;
    using CustomSetter = Function<bool(GroupObject&, const std::any&)>;

    PropertyDefinition(String name, const Detail::ValueTypeInfo& elementType, const Detail::ValueTypeInfo& storedType,
                       PropertyKind kind, std::any defaultValue);

    /// A single-value property, for layouts built at run time.
    template <typename T> static PropertyDefinition single(String name, T defaultValue = T()) {
        return PropertyDefinition(std::move(name), Detail::valueTypeInfo<T>(), Detail::valueTypeInfo<T>(),
                                  PropertyKind::SINGLE, std::any(std::move(defaultValue)));
    }
    /// A list property of entries of type T, for layouts built at run time.
    template <typename T> static PropertyDefinition list(String name, Stack<T> defaultValue = {}) {
        return PropertyDefinition(std::move(name), Detail::valueTypeInfo<T>(), Detail::valueTypeInfo<Stack<T>>(),
                                  PropertyKind::LIST, std::any(std::move(defaultValue)));
    }

    const String& name() const { return mName; }
    PropertyKind kind() const { return mKind; }
    /// The type of one value (of a list property: of one entry).
    const Detail::ValueTypeInfo& elementType() const { return *mElementType; }
    /// The type held in the storage: the element type, or Stack<element> for a list.
    const Detail::ValueTypeInfo& storedType() const { return *mStoredType; }
    const std::any& defaultValue() const { return mDefault; }
    u32 flags() const { return mFlags; }
    bool isWritable() const { return (mFlags & READ_ONLY) == 0; }
    bool hasCustomAccessors() const { return (mFlags & CUSTOM_ACCESSORS) != 0; }
    const CustomGetter& customGetter() const { return mGetter; }
    const CustomSetter& customSetter() const { return mSetter; }
    /// Position in the layout.
    i32 index() const { return mIndex; }

    /// Runs the validators in order; false when one refuses. `value` holds storedType().
    bool validate(std::any& value) const;

    /// Same name, kind, type, default, flags and validators.
    bool sameAs(const PropertyDefinition& other) const;

    // Used while the property is being declared.
    void setDefaultValue(std::any value);
    void addValidator(std::shared_ptr<const IPropertyValidator> validator);
    void setReadOnly();
    void setCustomAccessors(CustomGetter getter, CustomSetter setter);

private:
    friend class GroupLayout;

    String mName;
    const Detail::ValueTypeInfo* mElementType;
    const Detail::ValueTypeInfo* mStoredType;
    PropertyKind mKind;
    std::any mDefault;
    u32 mFlags = 0;
    Stack<std::shared_ptr<const IPropertyValidator>> mValidators;
    CustomGetter mGetter;
    CustomSetter mSetter;
    i32 mIndex = -1;
};

} // namespace Tulmar::DataObjects
