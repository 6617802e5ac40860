#pragma once

#include "max.h"

namespace MapTest {

/// A new map of `desc`'s class loaded as from a scene whose block was saved from `older` (its version and values),
/// with the post-load callbacks run; null when saving or loading failed. The caller deletes the map.
MtlBase* loadWithOlderBlock(ClassDesc2& desc, ParamBlockDesc2& older);

} // namespace MapTest
