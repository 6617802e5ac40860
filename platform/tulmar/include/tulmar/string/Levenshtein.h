#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Str {

/// The number of single-unit insertions, deletions and substitutions that turn `a` into `b`.
i32 levenshteinDistance(const String& a, const String& b);

} // namespace Tulmar::Str
