#include "VantorMax/settings/SettingsValidation.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/props/PropertyValidation.h"

namespace Tulmar::Vantor {

namespace {
constexpr i32 UNSUPPORTED_TYPE_LINE = 108;
} // namespace

void validateSettingValue(const i32 id, const Property& value) {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
    // A catalogue entry that names a scene reference holds no value the store could check.
    if (descriptor != nullptr && descriptor->type == PropertyType::NONE) {
        throw StopException(u"settings/MaxSettings", UNSUPPORTED_TYPE_LINE);
    }
    validateProperty(id, value);
}

} // namespace Tulmar::Vantor
