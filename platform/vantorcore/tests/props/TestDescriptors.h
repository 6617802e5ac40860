/*
 * Supplies tests with a handful of host property descriptors and a helper that turns a thrown
 * exception into text. The fixture adds the descriptors to the PropertyRegistry through static
 * calls before each test and takes them out afterwards, because the registry is shared by the
 * whole process. A derived fixture that overrides SetUp or TearDown must call the version here
 * too, or the entries are missing or left behind.
 */
#pragma once

#include "tulmar/core/Exception.h"
#include "vantor/props/EnumSerializer.h"
#include "vantor/props/PropertyRegistry.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor::Testing {

// Literals convert to Property implicitly, so limits can be written as plain numbers, and {} gives
// an empty property for an entry without limits.
inline PropertyDescriptor makeDescriptor(const PropertyType type, const i32 id, const char16_t* key, Property value,
                                         Property minimum = {}, Property maximum = {}, const i32 flags = 0) {
    PropertyDescriptor result;
    result.type = type;
    result.id = id;
    result.key = key;
    result.defaultValue = std::move(value);
    result.minimum = std::move(minimum);
    result.maximum = std::move(maximum);
    result.flags = flags;
    return result;
}

/// A few of the host plug-in's own entries, as the host hands them in at start-up.
inline Stack<PropertyDescriptor> hostDescriptors() {
    PropertyDescriptor frameBuffer =
        makeDescriptor(PropertyType::INT, 185, u"vfb.type", 2, 0, 3, PropertyDescriptor::SYSTEM);
    // The names cover 0 to 3, the same span as the entry's limits; keep both in step when adding a
    // value.
    frameBuffer.serializer = makeShared<EnumSerializer>(
        std::initializer_list<Tulmar::EnumSerializer::Item>{{0, u"none"}, {1, u"native"}, {2, u"wx"}, {3, u"docked"}});
    return {
        makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false, {}, {}, PropertyDescriptor::SYSTEM),
        frameBuffer,
        makeDescriptor(PropertyType::FLOAT, 1027, u"mtlEditor.quality", 1.f, 0.01f, 50.f),
        makeDescriptor(PropertyType::STRING, 1095, u"system.language", u"English"),
        makeDescriptor(PropertyType::STRING_ARRAY, 1101, u"colormap.lightmix.elementNames", Stack<String>()),
    };
}

/// Hands the host's entries to the property registry for the test's duration.
class WithHostDescriptors : public ::testing::Test {
protected:
    void SetUp() override { PropertyRegistry::addExtraDescriptors(hostDescriptors()); }
    void TearDown() override { PropertyRegistry::removeExtraDescriptors(); }
};

/// The text of the Tulmar::Exception that `action` throws.
template <typename F> String exceptionText(F&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    // Makes a comparison with an expected message fail readably when nothing was thrown.
    return u"no exception";
}

} // namespace Tulmar::Vantor::Testing
