#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Vantor {

/// What the scene export writes for a particle of a particle system: under "max.pflow.inst" on each
/// particle instance, and as a per-face list under "max.pflow.prim" on meshes whose faces belong to
/// several particles. Times are in 3ds Max ticks.
struct ParticleFlowData {
    i32 particleIndex = 0;
    i32 age = 0;
    i32 lifeSpan = 0;
};
static_assert(sizeof(ParticleFlowData) == 12, "the record is shared with the render core byte for byte");

} // namespace Tulmar::Vantor
