/*
 * Describes a property of a group: the type its values are stored as, its default, the validators
 * a new value must pass and the optional accessors that replace storage.
 */
#include "tulmar/data/PropertyDefinition.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::DataObjects {

PropertyDefinition::PropertyDefinition(String name, const Detail::ValueTypeInfo& elementType,
                                       const Detail::ValueTypeInfo& storedType, const PropertyKind kind,
                                       std::any defaultValue)
    : mName(std::move(name))
    , mElementType(&elementType)
    , mStoredType(&storedType)
    , mKind(kind) {
    // The check inside reads mStoredType, so this has to run after the members are initialized.
    setDefaultValue(std::move(defaultValue));
}

// Runs the validators in the order they were added and stops at the first refusal; without
// validators every value passes.
bool PropertyDefinition::validate(std::any& value) const {
    for (const auto& validator : mValidators) {
        if (!validator->validateAny(value)) {
            return false;
        }
    }
    return true;
}

bool PropertyDefinition::sameAs(const PropertyDefinition& other) const {
    // The stored types are compared before the defaults, so equals is only given two values of one
    // type. Of custom accessors the flag is compared, not the functions.
    if (mName != other.mName || mKind != other.mKind || *mStoredType != *other.mStoredType || mFlags != other.mFlags ||
        !mStoredType->equals(mDefault, other.mDefault) || mValidators.size() != other.mValidators.size()) {
        return false;
    }
    for (i32 i = 0; i < mValidators.size(); ++i) {
        if (!mValidators[i]->sameAs(*other.mValidators[i])) {
            return false;
        }
    }
    return true;
}

void PropertyDefinition::setDefaultValue(std::any value) {
    // A default of another type would make every read of a fresh group fail.
    TULMAR_ASSERT(value.has_value() && std::type_index(value.type()) == mStoredType->type);
    mDefault = std::move(value);
}

void PropertyDefinition::addValidator(std::shared_ptr<const IPropertyValidator> validator) {
    TULMAR_ASSERT(validator && validator->valueType() == *mStoredType);
    mValidators.push(std::move(validator));
}

void PropertyDefinition::setReadOnly() {
    mFlags |= READ_ONLY;
}

// GroupObject hands a write to the custom setter before it gets to the validators, so the setter
// has to do any checking itself.
void PropertyDefinition::setCustomAccessors(CustomGetter getter, CustomSetter setter) {
    TULMAR_ASSERT(getter && setter);
    mGetter = std::move(getter);
    mSetter = std::move(setter);
    mFlags |= CUSTOM_ACCESSORS;
}

} // namespace Tulmar::DataObjects
