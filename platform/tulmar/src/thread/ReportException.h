#pragma once

namespace Tulmar::Detail {

/// Writes the exception being handled to stderr, naming `where` it was caught. Only for use in
/// a catch block at the entry of a thread or callback that has nobody to hand the error to.
void reportUncaughtException(const char* where) noexcept;

} // namespace Tulmar::Detail
