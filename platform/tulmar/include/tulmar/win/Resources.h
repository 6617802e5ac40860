#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/win/Module.h"

#include <span>

namespace Tulmar::WinApi {

/// The string `id` of the module's string table; empty when there is none.
String getStringResource(HINSTANCE module, i32 id);

/// The string `id` of the calling library's own string table.
[[maybe_unused]] static inline String getStringResource(const i32 id) {
    return getStringResource(getMyModuleHandle(), id);
}

/// The bytes of the module's resource `name` of `type` (a numeric id written "#<id>", as Windows
/// reads it); they live as long as the module does.
Optional<std::span<const Byte>> getResourceData(HINSTANCE module, const String& type, const String& name);

} // namespace Tulmar::WinApi
