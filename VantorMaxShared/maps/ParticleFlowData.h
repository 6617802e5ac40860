#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// What the scene export writes for a particle of a particle system: under "max.pflow.inst" on each
/// particle instance, and as a per-face list under "max.pflow.prim" on meshes whose faces belong to
/// several particles. Times are in 3ds Max ticks.
struct ParticleFlowData {
    /// The particle's material id, the number by which a Multi/Sub-Object material picks its sub-material (the
    /// 3ds Max shade context's `mtlNum`); negative when the particle has none.
    i32 materialIndex = 0;
    i32 age = 0;
    i32 lifeSpan = 0;
};
static_assert(sizeof(ParticleFlowData) == 12, "the record is shared with the render core byte for byte");

} // namespace Tulmar::Vantor
