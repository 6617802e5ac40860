#pragma once

// The one error type of the bootstrap: every expected failure travels as a WideException, raised by value and
// caught by constant reference. It derives from nothing on purpose, so that no handler for other errors takes it.

#include <string>

namespace Tulmar::Vantor::Bootstrap {

struct WideException {
    std::wstring message;
};

} // namespace Tulmar::Vantor::Bootstrap
