#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/core/Types.h"
#include "vantor/scene/Attributes.h"

namespace Tulmar::Vantor {

/// What the scene export writes for a particle of a particle system: under "max.pflow.inst" on each
/// particle instance, and as a per-face list under "max.pflow.prim" on meshes whose faces belong to
/// several particles. Times are in 3ds Max ticks.
struct ParticleFlowData {
    /// Under "max.pflow.inst": the particle's material id, the number by which a Multi/Sub-Object material picks its
    /// sub-material (the 3ds Max shade context's `mtlNum`); negative when the particle has none. In the per-face
    /// list of "max.pflow.prim": the index of the particle the face belongs to.
    i32 materialIndex = 0;
    i32 age = 0;
    i32 lifeSpan = 0;
};
static_assert(sizeof(ParticleFlowData) == 12, "the record is shared with the render core byte for byte");

/// The per-face list as "max.pflow.prim" holds it: the number of faces (32 bits), then one record per face. The
/// count lets a reader at shading time, which gets the bytes alone, keep a face index within the list.
AttributeValue encodeParticleFaces(const Stack<ParticleFlowData>& faces);

/// The record of face `face` in a list that `encodeParticleFaces` wrote; null for a face outside the list.
const ParticleFlowData* particleOfFace(const void* list, i32 face);

} // namespace Tulmar::Vantor
