/*
 * Storage for hair strands and particles. HairGeometry fixes its strand count on construction;
 * callers then fill points, radii and UVW data in place through the references returned. UVW
 * channels come into being on first write access, while the const lookups report a missing channel
 * and create nothing.
 */
#include "vantor/scene/Primitives.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

HairGeometry::HairGeometry(const i32 kind, const i32 strandCount, const bool flag)
    : mKind(kind)
    , mFlag(flag) {
    TULMAR_ASSERT(strandCount >= 0);
    mStrands.resize(strandCount);
    mRadii.resize(strandCount);
}

Stack<Pos>& HairGeometry::strandPoints(const i32 strand) {
    TULMAR_ASSERT(strand >= 0 && strand < strandCount());
    return mStrands[strand];
}

const Stack<Pos>& HairGeometry::strandPoints(const i32 strand) const {
    TULMAR_ASSERT(strand >= 0 && strand < strandCount());
    return mStrands[strand];
}

Stack<f32>& HairGeometry::strandRadii(const i32 strand) {
    TULMAR_ASSERT(strand >= 0 && strand < strandCount());
    return mRadii[strand];
}

const Stack<f32>& HairGeometry::strandRadii(const i32 strand) const {
    TULMAR_ASSERT(strand >= 0 && strand < strandCount());
    return mRadii[strand];
}

Stack<Pos>& HairGeometry::getUvwBuffer(const i32 channel, const i32 size) {
    TULMAR_ASSERT(channel >= 0 && size >= 0);
    Stack<Pos>& buffer = mUvws[channel];
    // Resizes on every call, also when the channel exists already, so a smaller size cuts off data
    // at the end.
    buffer.resize(size);
    return buffer;
}

void HairGeometry::setUvwStart(const i32 channel, const i32 strand, const i32 index) {
    TULMAR_ASSERT(channel >= 0 && strand >= 0 && strand < strandCount());
    auto [entry, made] = mUvwStarts.try_emplace(channel);
    if (made) {
        // A start of -1 marks a strand without one. Setting strand 1 of 3 to 10 in a new channel
        // leaves -1, 10, -1.
        entry->second.resize(strandCount(), -1);
    }
    entry->second[strand] = index;
}

i32 HairGeometry::uvwStart(const i32 channel, const i32 strand) const {
    const auto found = mUvwStarts.find(channel);
    // An unknown channel and a strand out of range both give -1, like a strand that was not set.
    return found == mUvwStarts.end() || strand < 0 || strand >= strandCount() ? -1 : found->second[strand];
}

Stack<Pos>& HairGeometry::getUvwBuffer(const i32 channel) {
    TULMAR_ASSERT(channel >= 0);
    auto [entry, made] = mUvws.try_emplace(channel);
    // Only a new channel gets one entry per strand; a buffer sized earlier by the other overload
    // is returned as it is.
    if (made) {
        entry->second.resize(strandCount());
    }
    return entry->second;
}

const Stack<Pos>* HairGeometry::uvwBuffer(const i32 channel) const {
    const auto found = mUvws.find(channel);
    return found == mUvws.end() ? nullptr : &found->second;
}

ParticleSet::ParticleSet(const bool motion, const i32 count, const i32 type, const f32 size)
    : motion(motion)
    , type(type)
    , size(size) {
    TULMAR_ASSERT(count >= 0);
    positions.resize(count);
    // Without motion the velocities stay empty, so check `motion` before indexing them by
    // particle.
    if (motion) {
        velocities.resize(count);
    }
}

} // namespace Tulmar::Vantor
