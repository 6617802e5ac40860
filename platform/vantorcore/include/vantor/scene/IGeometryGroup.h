#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/files/AxisBox.h"
#include "vantor/scene/IInstance.h"
#include "vantor/scene/Medium.h"
#include "vantor/scene/Mesh.h"
#include "vantor/scene/Primitives.h"
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include <memory>

namespace Tulmar::Vantor {

/// Geometry shared by its instances: meshes and primitives, hair, particle sets, or a volume.
class IGeometryGroup : public Object {
public:
    /// What fills a group's volume.
    enum class MediumKind : u8 { NONE = 0, HOMOGENEOUS = 1, GRID = 2 };

    IGeometryGroup(i32 seed, bool flag)
        : mSeed(seed)
        , mFlag(flag) {}

    i32 seed() const { return mSeed; }
    bool flag() const { return mFlag; }

    /// A new instance with the transform samples, standing for the node.
    SharedPtr<IInstance> addInstance(AnimatedType<AffineTm> transform, OpaqueHandle node);
    /// False when the instance is not one of this group's.
    bool removeInstance(const IInstance& instance);
    const Stack<SharedPtr<IInstance>>& instances() const { return mInstances; }

    /// A new mesh of `faceCount` faces and `extraSteps` motion steps after the first.
    Mesh& createMesh(i32 faceCount, i32 extraSteps);
    i32 meshCount() const { return mMeshes.size(); }
    Mesh& mesh(i32 index) { return *mMeshes[index]; }
    const Mesh& mesh(i32 index) const { return *mMeshes[index]; }

    SpherePrimitive& addSphere(const SpherePrimitive& sphere) { return mSpheres.push(sphere); }
    const Stack<SpherePrimitive>& spheres() const { return mSpheres; }
    StrandPrimitive& createStrands() { return *mStrands.push(std::make_unique<StrandPrimitive>()); }
    const Stack<std::unique_ptr<StrandPrimitive>>& strands() const { return mStrands; }
    ElementPrimitive& createElements() { return *mElements.push(std::make_unique<ElementPrimitive>()); }
    const Stack<std::unique_ptr<ElementPrimitive>>& elements() const { return mElements; }
    HairGeometry& createHair(i32 kind, i32 strandCount, bool flag);
    const Stack<std::unique_ptr<HairGeometry>>& hair() const { return mHair; }
    /// A particle set that instances can bind (IInstance::bindParticleSet).
    SharedPtr<ParticleSet> createParticleSet(bool motion, i32 count, i32 type, f32 size);
    const Stack<SharedPtr<ParticleSet>>& particleSets() const { return mParticleSets; }

    void setVolume(SharedPtr<IMediumWithGeometry> volume) { mVolume = std::move(volume); }
    const SharedPtr<IMediumWithGeometry>& volume() const { return mVolume; }
    /// A ray-marched fractal as the group's volume.
    void setVolume(SharedPtr<VolumeFractalObjectConfig> fractal) { mFractalVolume = std::move(fractal); }
    const SharedPtr<VolumeFractalObjectConfig>& fractalVolume() const { return mFractalVolume; }
    void setMediumKind(const MediumKind kind) { mMediumKind = kind; }
    MediumKind mediumKind() const { return mMediumKind; }

    /// The area of every mesh at the time step (clamped to each mesh's last step) and of every sphere.
    f64 surfaceArea(i32 step) const;
    /// The box of the geometry in the group's own space.
    AxisBox bounds() const;
    /// Drops all geometry; instances stay (an export that found a topology change fills the group again).
    void clear();

private:
    i32 mSeed;
    bool mFlag;
    Stack<SharedPtr<IInstance>> mInstances;
    Stack<std::unique_ptr<Mesh>> mMeshes;
    Stack<SpherePrimitive> mSpheres;
    Stack<std::unique_ptr<StrandPrimitive>> mStrands;
    Stack<std::unique_ptr<ElementPrimitive>> mElements;
    Stack<std::unique_ptr<HairGeometry>> mHair;
    Stack<SharedPtr<ParticleSet>> mParticleSets;
    SharedPtr<IMediumWithGeometry> mVolume;
    SharedPtr<VolumeFractalObjectConfig> mFractalVolume;
    MediumKind mMediumKind = MediumKind::NONE;
};

} // namespace Tulmar::Vantor
