#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "VantorMaxShared/IdentityCache.h"

#include "max.h"

namespace Tulmar::Vantor {

/// How `material` displaces, at `t`: through the wrappers to the material that carries the displacement; the
/// initial record (no map) for none.
DisplacementSettings collectDisplacement(::Mtl* material, TimeValue t);

/// Writes the settings of the displacement modifier `modifier` at `t` over `settings`.
void applyDisplacementModifier(Modifier& modifier, TimeValue t, DisplacementSettings& settings);

/// Stores `texmap` as the displacement map, looking through a vector-displacement wrapper.
void unwrapDisplacementMap(Texmap* texmap, TimeValue t, DisplacementSettings& settings);

/// The displacement of every material of one parse, collected at the time of the first request; conversion
/// workers ask at once. Two threads that ask for a new material at once both collect it, and the first stays.
class DisplacementCache {
public:
    DisplacementSettings get(::Mtl* material, TimeValue t);
    void clear();

private:
    IdentityCache<::Mtl, DisplacementSettings> mSettings;
};

} // namespace Tulmar::Vantor
