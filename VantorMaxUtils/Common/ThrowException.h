#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// Raises the error text of a failed `Expected` as the base library's exception.
[[noreturn]] void throwException(const String& errorText);

/// The value of `result`; its error text raised as the base library's exception.
template <typename T> T valueOrThrow(Expected<T> result) {
    if (!result) {
        throwException(result.error());
    }
    return std::move(result).value();
}

} // namespace Tulmar::Vantor
