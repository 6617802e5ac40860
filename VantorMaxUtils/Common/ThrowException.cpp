/*
 * Turns an error text into a thrown base-library exception for valueOrThrow.
 */
#include "VantorMaxUtils/Common/ThrowException.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

void throwException(const String& errorText) {
    throw Exception(errorText);
}

} // namespace Tulmar::Vantor
