#include "tulmar/data/GroupObject.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Tulmar::DataObjects {

namespace {

/// The registered definition of a group struct. Registered types live for the whole process, so each thread
/// keeps those it found: making a group then takes no lock of the database.
const GroupTypeDefinition& nativeDefinition(const std::type_index type) {
    thread_local std::unordered_map<std::type_index, const GroupTypeDefinition*> known;
    if (const auto found = known.find(type); found != known.end()) {
        return *found->second;
    }
    const GroupTypeDefinition& definition =
        TypeDatabase::checkGroupDefinition(TypeDatabase::instance().lookupNativeGroupDefinition(type));
    known.emplace(type, &definition);
    return definition;
}

/// Where the locators of the group being constructed on this thread have got to: they bind in declaration order,
/// which is the layout's order, so the next one is looked for first after the last one bound.
struct LocatorCursor {
    const GroupObject* owner = nullptr;
    i32 next = 0;
};
thread_local LocatorCursor tCursor;

/// As ==, but compared as bytes: the character-wise comparison of 16-bit text is a loop the compiler keeps.
bool sameName(const std::u16string_view a, const std::u16string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

} // namespace

GroupObject::GroupObject(const GroupTypeDefinition& definition)
    : mDefinition(&definition) {}

GroupObject::GroupObject(const std::type_index nativeType) {
    if (GroupLayoutRegistrar* registrar = TypeDatabase::ThreadContext::activeRegistrar();
        registrar && registrar->claimScratch(nativeType)) {
        return;
    }
    mDefinition = &nativeDefinition(nativeType);
}

i32 GroupObject::slotPosition(const PropertyDefinition& property) const {
    return i32(std::lower_bound(mValues.begin(), mValues.end(), property.index(),
                                [](const Slot& slot, const i32 index) { return slot.index < index; }) -
               mValues.begin());
}

const GroupObject::Slot* GroupObject::findSlot(const PropertyDefinition& property) const {
    const i32 position = slotPosition(property);
    return position < mValues.size() && mValues[position].index == property.index() ? &mValues[position] : nullptr;
}

std::any& GroupObject::writableSlot(const PropertyDefinition& property) {
    const i32 position = slotPosition(property);
    if (position < mValues.size() && mValues[position].index == property.index()) {
        return mValues[position].value;
    }
    // A group is written several properties at a time: room for a few saves the first regrowths.
    constexpr i32 FIRST_CAPACITY = 4;
    if (mValues.capacity() == 0) {
        mValues.reserve(FIRST_CAPACITY);
    }
    mValues.insert(position, Slot{property.index(), std::any()});
    return mValues[position].value;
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
    return currentValue(property);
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
    if (property.storedType().equals(currentValue(property), value)) {
        return false;
    }
    writableSlot(property) = std::move(value);
    if (hasObservers()) {
        notifyChanged({&property});
    }
    return true;
}

bool GroupObject::assign(const GroupObject& other) {
    // Values of another type would land in the wrong properties.
    TULMAR_ASSERT(mDefinition != nullptr && mDefinition == other.mDefinition);
    Stack<const PropertyDefinition*> changed;
    for (const PropertyDefinition& property : mDefinition->layout()) {
        if (!property.storedType().equals(currentValue(property), other.currentValue(property))) {
            // A missing slot of `other` stands for the default there too.
            const Slot* const source = other.findSlot(property);
            writableSlot(property) = source != nullptr ? source->value : std::any();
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
        if (!property.storedType().equals(a.currentValue(property), b.currentValue(property))) {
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

const PropertyDefinition* locateProperty(const GroupObject& owner, const std::u16string_view name,
                                         const ValueTypeInfo& element, const PropertyKind kind) {
    const GroupTypeDefinition& definition = TypeDatabase::checkGroupDefinition(owner.definition());
    if (tCursor.owner != &owner) {
        tCursor = LocatorCursor{&owner, 0};
    }
    const GroupLayout& layout = definition.layout();
    const PropertyDefinition* property = nullptr;
    if (tCursor.next < layout.size() && sameName(layout.property(tCursor.next).name().units(), name)) {
        property = &layout.property(tCursor.next);
        TULMAR_ASSERT(property->elementType() == element && property->kind() == kind);
    } else {
        property = &TypeDatabase::checkGroupProperty(definition, String(name), element, kind);
    }
    tCursor.next = property->index() + 1;
    return property;
}

} // namespace Detail

} // namespace Tulmar::DataObjects
