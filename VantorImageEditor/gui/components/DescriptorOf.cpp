/*
 * Looks up a property descriptor by id and throws for an undefined one, so callers need no null
 * check.
 */
#include "gui/components/DescriptorOf.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor::Wx {

const PropertyDescriptor& descriptorOf(const i32 id) {
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    if (!descriptor) {
        throw Exception(u"Requested property id is not defined.");
    }
    return *descriptor;
}

} // namespace Tulmar::Vantor::Wx
