/*
 * Converts property types to and from their names and tells array types from single values. Both
 * conversions search one list, so a name written by the first is read back by the second.
 */
#include "vantor/props/PropertyType.h"

namespace Tulmar::Vantor {

namespace {

struct TypeName {
    PropertyType type;
    const char16_t* name;
};

// NONE is left out on purpose of the searches: it becomes "Uninitialized", and that text, matching
// no row, reads back as NONE. A new type needs a row here and, if it is an array, a case in
// isArrayType.
constexpr TypeName TYPE_NAMES[] = {
    {PropertyType::INT, u"Int"},
    {PropertyType::FLOAT, u"Float"},
    {PropertyType::BOOL, u"Bool"},
    {PropertyType::VEC3, u"Vec3"},
    {PropertyType::STRING, u"String"},
    {PropertyType::VEC3_ARRAY, u"Vec3Array"},
    {PropertyType::FLOAT_ARRAY, u"FloatArray"},
    {PropertyType::VEC2_ARRAY, u"Vec2Array"},
    {PropertyType::INT_ARRAY, u"IntArray"},
    {PropertyType::BOOL_ARRAY, u"BoolArray"},
    {PropertyType::STRING_ARRAY, u"StringArray"},
};

} // namespace

String getPropertyTypeName(const PropertyType type) {
    for (const TypeName& entry : TYPE_NAMES) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return u"Uninitialized";
}

// Case is ignored, so "vec3array" gives VEC3_ARRAY. Unknown names give NONE, without an exception.
PropertyType propertyTypeFromName(const String& name) {
    for (const TypeName& entry : TYPE_NAMES) {
        if (name.equalsCi(entry.name)) {
            return entry.type;
        }
    }
    return PropertyType::NONE;
}

bool isArrayType(const PropertyType type) {
    switch (type) {
    case PropertyType::VEC3_ARRAY:
    case PropertyType::FLOAT_ARRAY:
    case PropertyType::VEC2_ARRAY:
    case PropertyType::INT_ARRAY:
    case PropertyType::BOOL_ARRAY:
    case PropertyType::STRING_ARRAY:
        return true;
    default:
        return false;
    }
}

} // namespace Tulmar::Vantor
