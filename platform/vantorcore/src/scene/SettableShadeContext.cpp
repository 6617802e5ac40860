/*
 * Answers shading queries from values that the caller has set beforehand. Queries for a channel or
 * selection that was not set return defaults, so a caller fills in only what a shader reads.
 */
#include "vantor/scene/SettableShadeContext.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

void SettableShadeContext::setRayKind(const u8 kind) {
    TULMAR_ASSERT(kind <= 3);
    mRayKind = kind;
}

Dir SettableShadeContext::normal(const i32 kind) const {
    switch (NormalKind(kind)) {
    case NormalKind::SHADING:
    // No bump is computed: both kinds return the same stored normal.
    case NormalKind::SHADING_BUMPED:
        return shadingNormal;
    case NormalKind::GEOMETRIC:
        return geometricNormal;
    }
    TULMAR_STOP();
}

const SettableShadeContext::Channel* SettableShadeContext::channel(const i32 index) const {
    const auto found = channels.find(index);
    return found == channels.end() ? nullptr : &found->second;
}

StaticArray<Dir, 3> SettableShadeContext::tangentFrame(const i32 index) const {
    const Channel* found = channel(index);
    return found ? found->tangents : Channel().tangents;
}

Pos SettableShadeContext::uvw(const i32 index) const {
    const Channel* found = channel(index);
    return found ? found->uvw : Pos();
}

Dir SettableShadeContext::uvwDerivative(const i32 index) const {
    const Channel* found = channel(index);
    return found ? found->derivative : Dir();
}

AffineTm SettableShadeContext::toObject() const {
    // A matrix without an inverse, for example with a zero scale, yields the default AffineTm().
    return objectToWorld.inverse().value_or(AffineTm());
}

AffineTm SettableShadeContext::fromCamera() const {
    return worldToCamera.inverse().value_or(AffineTm());
}

Dir SettableShadeContext::selectionValue(const i32 selection) const {
    const auto found = selections.find(selection);
    return found == selections.end() ? Dir() : found->second;
}

const void* const* SettableShadeContext::findAttribute(const i32 kind, const u64 hash) const {
    // Only kind 0 is looked up; other kinds, or no attribute table, give null.
    return kind == 0 && attributes ? attributes->find(hash) : nullptr;
}

f32 SettableShadeContext::random(const i32 dimension) const {
    // The second modulo handles negative dimensions: with 3 numbers, -1 becomes (-1 + 3) % 3 = 2,
    // the last one. An empty list gives 0.5, which also avoids a modulo by zero.
    return randoms.empty() ? 0.5f : randoms[(dimension % randoms.size() + randoms.size()) % randoms.size()];
}

} // namespace Tulmar::Vantor
