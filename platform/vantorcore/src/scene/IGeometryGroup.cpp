/*
 * Owns the geometry of one object in several forms, together with the instances that place it, and
 * answers area and bounds queries over it. The create methods build an element inside the group
 * and return access to it for the caller to fill in. Both queries walk the stored geometry on each
 * call, so they reflect later changes to it.
 */
#include "vantor/scene/IGeometryGroup.h"

#include <algorithm>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

void includeBox(AxisBox& box, const AxisBox& other) {
    // An empty box has no meaningful corners, and including them could stretch the result.
    if (!other.isEmpty()) {
        box.include(other.min);
        box.include(other.max);
    }
}

} // namespace

SharedPtr<IInstance> IGeometryGroup::addInstance(AnimatedType<AffineTm> transform, OpaqueHandle node) {
    SharedPtr<IInstance> instance = makeShared<IInstance>(std::move(transform), node);
    mInstances.push(instance);
    return instance;
}

bool IGeometryGroup::removeInstance(const IInstance& instance) {
    for (i32 i = 0; i < mInstances.size(); ++i) {
        // Matches by address, so a different instance with the same transform and node is not
        // removed.
        if (mInstances[i].get() == &instance) {
            mInstances.removeAt(i);
            return true;
        }
    }
    return false;
}

// The mesh is allocated separately and held by pointer, so the returned reference survives growth
// of the list. It ends with clear().
Mesh& IGeometryGroup::createMesh(const i32 faceCount, const i32 extraSteps) {
    return *mMeshes.push(std::make_unique<Mesh>(faceCount, extraSteps));
}

HairGeometry& IGeometryGroup::createHair(const i32 kind, const i32 strandCount, const bool flag) {
    return *mHair.push(std::make_unique<HairGeometry>(kind, strandCount, flag));
}

SharedPtr<ParticleSet> IGeometryGroup::createParticleSet(const bool motion, const i32 count, const i32 type,
                                                         const f32 size) {
    return mParticleSets.push(makeShared<ParticleSet>(motion, count, type, size));
}

f64 IGeometryGroup::surfaceArea(const i32 step) const {
    f64 area = 0.0;
    for (const auto& mesh : mMeshes) {
        // Meshes may have different step counts, so the step is clamped for each. Step 3 on a mesh
        // with two steps uses step 1, and a negative step uses step 0.
        area += mesh->surfaceArea(std::clamp(step, 0, mesh->stepCount() - 1));
    }
    for (const SpherePrimitive& sphere : mSpheres) {
        // Spheres have a single radius, so the step does not matter here. The conversion to f64
        // comes before the multiplication to keep precision.
        area += 4.0 * std::numbers::pi * f64(sphere.radius) * f64(sphere.radius);
    }
    return area;
}

// Collects an object-space box over the geometry; instance transforms are not applied. With
// nothing to include, the box stays as default-constructed.
AxisBox IGeometryGroup::bounds() const {
    AxisBox box;
    for (const auto& mesh : mMeshes) {
        includeBox(box, mesh->bounds());
    }
    for (const SpherePrimitive& sphere : mSpheres) {
        box.include(sphere.center - Dir(sphere.radius));
        box.include(sphere.center + Dir(sphere.radius));
    }
    for (const auto& strands : mStrands) {
        for (const Pos& point : strands->points) {
            box.include(point);
        }
    }
    for (const auto& hair : mHair) {
        for (i32 i = 0; i < hair->strandCount(); ++i) {
            for (const Pos& point : hair->strandPoints(i)) {
                box.include(point);
            }
        }
    }
    for (const auto& particles : mParticleSets) {
        for (const Pos& point : particles->positions) {
            box.include(point);
        }
    }
    if (mVolume) {
        includeBox(box, mVolume->bounds());
    }
    if (mFractalVolume) {
        // The fractal lives in the object-space box from (-1, -1, -1) to (1, 1, 1).
        box.include(Pos(-1.f, -1.f, -1.f));
        box.include(Pos(1.f, 1.f, 1.f));
    }
    return box;
}

// Drops the geometry and resets the medium kind but keeps mInstances, so existing placements
// remain. References from createMesh() and createHair() are invalid afterwards.
void IGeometryGroup::clear() {
    mMeshes.clear();
    mSpheres.clear();
    mStrands.clear();
    mElements.clear();
    mHair.clear();
    mParticleSets.clear();
    mVolume = nullptr;
    mFractalVolume = nullptr;
    mMediumKind = MediumKind::NONE;
}

} // namespace Tulmar::Vantor
