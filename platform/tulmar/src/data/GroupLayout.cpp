/*
 * Keeps the properties of a group in the order they were added and finds them by name; a group
 * type definition adds a name and a version to such a layout.
 */
#include "tulmar/data/GroupLayout.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::DataObjects {

const PropertyDefinition& GroupLayout::addProperty(PropertyDefinition property) {
    TULMAR_ASSERT(!property.name().isEmpty() && find(property.name()) == nullptr);
    // The index is the position the property is about to take, so it is set before the push: the
    // third property gets 2. Groups sort their value slots by it.
    property.mIndex = mProperties.size();
    return mProperties.push(std::move(property));
}

const PropertyDefinition* GroupLayout::find(const String& name) const {
    for (const PropertyDefinition& property : mProperties) {
        if (property.name() == name) {
            return &property;
        }
    }
    return nullptr;
}

// Order matters: the same properties added in another order make a different layout.
bool GroupLayout::sameAs(const GroupLayout& other) const {
    if (size() != other.size()) {
        return false;
    }
    for (i32 i = 0; i < size(); ++i) {
        if (!mProperties[i].sameAs(other.mProperties[i])) {
            return false;
        }
    }
    return true;
}

GroupTypeDefinition::GroupTypeDefinition(String name, const i32 version, GroupLayout layout)
    : mName(std::move(name))
    , mVersion(version)
    , mLayout(std::move(layout)) {}

bool GroupTypeDefinition::sameAs(const GroupTypeDefinition& other) const {
    return mName == other.mName && mVersion == other.mVersion && mLayout.sameAs(other.mLayout);
}

} // namespace Tulmar::DataObjects
