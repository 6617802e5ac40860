#pragma once

#include "tulmar/data/PropertyDefinition.h"

namespace Tulmar::DataObjects {

/// The ordered properties of a group type.
class GroupLayout {
public:
    /// Appends a property; a second property of the same name stops.
    const PropertyDefinition& addProperty(PropertyDefinition property);

    i32 size() const { return mProperties.size(); }
    const PropertyDefinition& property(const i32 index) const { return mProperties[index]; }
    const PropertyDefinition* find(const String& name) const;

    const PropertyDefinition* begin() const { return mProperties.begin(); }
    const PropertyDefinition* end() const { return mProperties.end(); }

    /// Same properties in the same order.
    bool sameAs(const GroupLayout& other) const;

private:
    Stack<PropertyDefinition> mProperties;
};

/// A named, versioned group type.
class GroupTypeDefinition {
public:
    GroupTypeDefinition(String name, i32 version, GroupLayout layout);

    const String& name() const { return mName; }
    i32 version() const { return mVersion; }
    const GroupLayout& layout() const { return mLayout; }

    bool sameAs(const GroupTypeDefinition& other) const;

private:
    String mName;
    i32 mVersion;
    GroupLayout mLayout;
};

} // namespace Tulmar::DataObjects
