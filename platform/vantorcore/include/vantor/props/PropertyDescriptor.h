#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

/// One entry of the property registry: what a property id holds, its key in settings files, its default and,
/// for numbers, its inclusive range.
struct PropertyDescriptor {
    /// Writes and reads a property's value by name (enumerations) in settings files.
    class ISerializer : public Polymorphic {
    public:
        virtual String toText(const Property& value) const = 0;
        /// The value `text` stands for, or the empty property when it stands for none.
        virtual Property fromText(const String& text) const = 0;
        /// The names the serializer knows, in its list order.
        virtual Stack<String> getNames() const = 0;
    };

    enum Flags : i32 {
        /// A machine-wide setting, kept with the system settings rather than with a scene.
        SYSTEM = 0x1,
        /// Post-processing: applied to the finished image without rendering again.
        POST_PROCESSING = 0x10,
    };

    PropertyType type = PropertyType::NONE;
    i32 id = 0;
    /// The name in settings files; may be empty, and the file then names the property by "#<id>".
    String key;
    Property defaultValue;
    /// Both empty when the property has no range.
    Property minimum;
    Property maximum;
    i32 flags = 0;
    /// Set for enumerations.
    SharedPtr<const ISerializer> serializer;

    bool hasFlag(const Flags flag) const { return (flags & flag) != 0; }
    bool hasRange() const { return !minimum.isEmpty() && !maximum.isEmpty(); }

    /// The registry entry of `id` (the render core's own or one handed in at start-up), or null. An entry
    /// handed in at start-up stays valid until shutdown.
    static const PropertyDescriptor* get(i32 id);
    /// A number derived from the registry's content (ids, types, keys, defaults, ranges, flags, names), the
    /// same in every run of the same build; it changes when any entry changes.
    static u32 descriptorsHash();
};

/// The name of a property's attribute in EXR files: "vantor." followed by its settings-file key; distinct for
/// every id of the registry.
String getPropertyExrName(const PropertyDescriptor& descriptor);
/// The name a settings file uses: the key, or "#<id>" for an entry without one.
String getConfKey(const PropertyDescriptor& descriptor);

} // namespace Tulmar::Vantor
