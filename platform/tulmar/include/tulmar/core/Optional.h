/*
 * Gives std::optional and its empty value the library's own names.
 */
#pragma once

#include <optional>

namespace Tulmar {

template <typename T> using Optional = std::optional<T>;

inline constexpr std::nullopt_t NONE = std::nullopt;

} // namespace Tulmar
