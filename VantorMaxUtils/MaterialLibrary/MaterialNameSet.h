#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor::MaterialLibrary {

/// An ordered set of material names in one sorted array; it lives for one renaming.
class MaterialNameSet {
public:
    bool contains(const String& name) const;
    /// Keeps the order; false when the name is held already.
    bool insert(const String& name);

private:
    i32 lowerBound(const String& name) const;

    Stack<String> mNames;
};

/// `name` when the set does not hold it; otherwise the name without its trailing digits, or failing that with the
/// first counter 0, 1, 2, ... appended that the set does not hold. The result is inserted into the set.
String makeUniqueName(MaterialNameSet& names, const String& name);

} // namespace Tulmar::Vantor::MaterialLibrary
