#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"

#include "winapi/Base.h"

namespace Tulmar {

/// The computer's name; empty when the system does not tell.
String getComputerName();

} // namespace Tulmar

namespace Tulmar::WinApi {

/// Parses the registry form of a GUID, "{01234567-89ab-cdef-0123-456789abcdef}" (hex digits in
/// either case); none for anything else.
Optional<GUID> stringToGuid(const String& text);

} // namespace Tulmar::WinApi
