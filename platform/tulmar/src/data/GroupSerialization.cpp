/*
 * Saves a group as its type name, its version and then its property values, and reads the same
 * entries back in that order. Both directions walk the definition's layout and skip properties
 * with custom accessors, so a change to what one skips must be made in the other too. Loading goes
 * through a copy, which is assigned to the group only once every value has been read and accepted.
 */
#include "tulmar/data/GroupSerialization.h"

namespace Tulmar::DataObjects {

namespace Detail {

void saveGroupValues(ISerializer& serializer, const GroupObject& group, const String& prefix) {
    for (const PropertyDefinition& property : TypeDatabase::checkGroupDefinition(group.definition()).layout()) {
        if (property.hasCustomAccessors()) {
            continue;
        }
        if (!property.storedType().save) {
            throw Exception(String(u"The property ") + property.name().quoted() + u" of type " +
                            property.storedType().name() + u" cannot be saved.");
        }
        property.storedType().save(serializer, prefix + property.name(), group.storedValue(property));
    }
}

// Writes straight into the given group, so an exception midway leaves the earlier properties
// changed without any observer being told; loadGroup passes a copy for that reason.
void loadGroupValues(IDeserializer& deserializer, GroupObject& group, const String& prefix) {
    for (const PropertyDefinition& property : TypeDatabase::checkGroupDefinition(group.definition()).layout()) {
        if (property.hasCustomAccessors()) {
            continue;
        }
        if (!property.storedType().load) {
            throw Exception(String(u"The property ") + property.name().quoted() + u" of type " +
                            property.storedType().name() + u" cannot be loaded.");
        }
        std::any& value = group.writableSlot(property);
        // A slot that was never written has just been created empty. It takes the default first,
        // so that load gets a value of the stored type to work on.
        if (!value.has_value()) {
            value = property.defaultValue();
        }
        property.storedType().load(deserializer, prefix + property.name(), value);
        if (!property.validate(value)) {
            throw Exception(String(u"The saved value of ") + (prefix + property.name()).quoted() +
                            u" is not acceptable.");
        }
    }
}

} // namespace Detail

void saveGroup(ISerializer& serializer, const GroupObject& group) {
    const GroupTypeDefinition& definition = TypeDatabase::checkGroupDefinition(group.definition());
    serializer.writeString(u"groupType", definition.name());
    serializer.writeInt(u"groupVersion", definition.version());
    Detail::saveGroupValues(serializer, group, String());
}

void loadGroup(IDeserializer& deserializer, GroupObject& group) {
    const GroupTypeDefinition& definition = TypeDatabase::checkGroupDefinition(group.definition());
    const String type = deserializer.readString(u"groupType");
    const i64 version = deserializer.readInt(u"groupVersion");
    if (type != definition.name() || version != definition.version()) {
        throw Exception(String(u"The saved data is of type ") + type.quoted() + u" version " +
                        String::fromInt(version) + u", not of " + definition.name().quoted() + u" version " +
                        String::fromInt(definition.version()) + u".");
    }
    // Read into a copy, so that damaged data leaves the group as it was.
    GroupObject loaded = group;
    Detail::loadGroupValues(deserializer, loaded, String());
    // Both groups must share one definition here, which a copy does. Only values that differ are
    // written, and observers hear of them in a single notification.
    group.assign(loaded);
}

} // namespace Tulmar::DataObjects
