#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"

#include <string_view>

namespace Tulmar::Vantor {

/// One user-property line that gives a value: its lower-cased name and its colour (one number gives it in every
/// channel; three give the colour with the first as alpha).
struct UserProperty {
    String name;
    Rgb value;
};

/// The lines of a node's user-property text that give a value, in text order: "name = x" or "name = x, y, z". Lines
/// without "=" or whose value does not start with a number give nothing. The text is the user's: any content is
/// read without fault.
Stack<UserProperty> parseUserProperties(std::wstring_view text);

} // namespace Tulmar::Vantor
