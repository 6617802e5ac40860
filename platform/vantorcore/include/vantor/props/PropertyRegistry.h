#pragma once

#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

/// Every property the render core knows: the render core's own table plus the entries the application hands in at
/// start-up. `PropertyDescriptor::get` reads it; lookups may run on any thread.
class PropertyRegistry {
public:
    /// Adds the application's entries. Each is checked (`findDescriptorProblem`) and must not repeat an id or a
    /// key already registered or of the others; on any fault nothing is added and Tulmar::Exception names it.
    static void addExtraDescriptors(const Stack<PropertyDescriptor>& descriptors);
    /// Removes every entry added by `addExtraDescriptors`; pointers to them become invalid.
    static void removeExtraDescriptors();

    /// Every registered id, ascending.
    static Stack<i32> getIds();
    /// The entry whose settings-file name (`getConfKey`) is `key`, or null.
    static const PropertyDescriptor* findByConfKey(const String& key);

    /// The render core's own entries, in table order.
    static const Stack<PropertyDescriptor>& getCoreDescriptors();
};

/// What is wrong with an entry, or nothing: a default, minimum or maximum of another type than the entry's, a
/// range that is half given, empty or excludes the default, a range on a type without order, a key that cannot
/// stand in a settings line (blanks at either end, "=", a leading "#"), or a serializer on a non-Int entry.
Optional<String> findDescriptorProblem(const PropertyDescriptor& descriptor);

} // namespace Tulmar::Vantor

namespace Tulmar::Vantor::Detail {
/// The content hash behind `PropertyDescriptor::descriptorsHash`, over entries in the given order.
u32 hashDescriptors(const Stack<const PropertyDescriptor*>& descriptors);
} // namespace Tulmar::Vantor::Detail
