#include "tulmar/data/GroupObject.h"

namespace Tulmar::DataObjects {

GroupObject::GroupObject(const GroupTypeDefinition& definition)
    : mDefinition(&definition) {
    mValues.reserve(definition.layout().size());
    for (const PropertyDefinition& property : definition.layout()) {
        mValues.push(property.defaultValue());
    }
}

GroupObject::GroupObject(const std::type_index nativeType) {
    if (GroupLayoutRegistrar* registrar = TypeDatabase::ThreadContext::activeRegistrar();
        registrar && registrar->claimScratch(nativeType)) {
        return;
    }
    *this = GroupObject(
        TypeDatabase::checkGroupDefinition(TypeDatabase::instance().lookupNativeGroupDefinition(nativeType)));
}

Expected<GroupObject> GroupObject::construct(const String& name, const i32 version) {
    if (const GroupTypeDefinition* definition = TypeDatabase::instance().lookupGroupDefinition(name, version)) {
        return GroupObject(*definition);
    }
    return Unexpected(String(u"No data group type ") + name.quoted() + u" of version " + String::fromInt(version) +
                      u" is registered.");
}

void GroupObject::checkType(const PropertyDefinition& property, const std::type_index type) const {
    // Only a property of this group's own definition has a value here.
    const i32 index = property.index();
    if (!mDefinition || index < 0 || index >= mDefinition->layout().size() ||
        &mDefinition->layout().property(index) != &property) {
        throw propertyNotFound(property.name());
    }
    if (property.storedType().type != type) {
        throw propertyTypeMismatch(property.name());
    }
}

const std::any& GroupObject::storedValue(const PropertyDefinition& property) const {
    checkType(property, property.storedType().type);
    return mValues[property.index()];
}

bool GroupObject::setStoredValue(const PropertyDefinition& property, std::any value) {
    checkType(property, value.type());
    if (!property.isWritable()) {
        throw Exception(String(u"The property ") + property.name().quoted() + u" is read-only.");
    }
    if (property.hasCustomAccessors()) {
        return property.customSetter()(*this, value);
    }
    if (!property.validate(value)) {
        return false;
    }
    std::any& stored = mValues[property.index()];
    if (property.storedType().equals(stored, value)) {
        return false;
    }
    stored = std::move(value);
    notifyChanged({&property});
    return true;
}

bool GroupObject::assign(const GroupObject& other) {
    // Values of another type would land in the wrong properties.
    TULMAR_ASSERT(mDefinition != nullptr && mDefinition == other.mDefinition);
    Stack<const PropertyDefinition*> changed;
    for (const PropertyDefinition& property : mDefinition->layout()) {
        std::any& stored = mValues[property.index()];
        const std::any& incoming = other.mValues[property.index()];
        if (!property.storedType().equals(stored, incoming)) {
            stored = incoming;
            changed.push(&property);
        }
    }
    notifyChanged(changed);
    return !changed.empty();
}

bool operator==(const GroupObject& a, const GroupObject& b) {
    if (a.mDefinition != b.mDefinition) {
        return false;
    }
    if (!a.mDefinition) {
        return true;
    }
    for (const PropertyDefinition& property : a.mDefinition->layout()) {
        if (!property.storedType().equals(a.mValues[property.index()], b.mValues[property.index()])) {
            return false;
        }
    }
    return true;
}

namespace Detail {

GroupLayoutRegistrar& scratchRegistrar() {
    GroupLayoutRegistrar* registrar = TypeDatabase::ThreadContext::activeRegistrar();
    TULMAR_ASSERT(registrar != nullptr);
    return *registrar;
}

const PropertyDefinition* locateProperty(const GroupObject& owner, const String& name, const ValueTypeInfo& element,
                                         const PropertyKind kind) {
    return &TypeDatabase::checkGroupProperty(TypeDatabase::checkGroupDefinition(owner.definition()), name, element,
                                             kind);
}

} // namespace Detail

} // namespace Tulmar::DataObjects
