#pragma once

#include "VantorMaxShared/maps/contexts/HitShadeContext.h"

namespace Tulmar::Vantor {

/// A 3ds Max shade context for a surface hit. Its material index is the particle's material id when
/// the instance is a particle with one ("max.pflow.inst"), else the shading point's. `Execute` answers
/// the per-instance queries of other plug-ins (persistent id, scatter data, instance information).
class SurfaceShadeContext : public HitShadeContext {
public:
    SurfaceShadeContext(const IShadeContext& point, MapCache* cache, const Settings& settings, const TimeValue t,
                        const bool inMaterialEditor)
        : HitShadeContext(point, cache, settings, t, inMaterialEditor) {
        const Optional<i32> particleMaterial = attribute<i32>(PFLOW_INSTANCE_HASH);
        mtlNum = particleMaterial && *particleMaterial >= 0 ? *particleMaterial : point.materialIndex();
    }

    Class_ID ClassID() override { return Class_ID(0x6e816801, 0xad8731c5); }
    Point3 BarycentricCoords() override { return toPoint3(mPoint->barycentrics()); }
    int FaceNumber() override { return mPoint->faceIndex(); }
    Point3 Normal() override { return toPoint3(mPoint->normal(0)); }
    Point3 GNormal() override { return toPoint3(mPoint->normal(2)); }
    /// The ray mirrored about the shading normal.
    Point3 ReflectVector() override;
    /// The ray refracted through the shading normal (η = 1 / ior); the reflection on total
    /// internal reflection.
    Point3 RefractVector(float ior) override;
    void SetIOR(float ior) override { mIor = ior; }
    /// The index stored by SetIOR when positive, else the shading point's.
    float GetIOR() override { return mIor > 0.f ? mIor : mPoint->ior(); }
    Point3 UVW(int channel) override { return toPoint3(mPoint->uvw(channel)); }
    Point3 DUVW(int channel) override { return toPoint3(mPoint->uvwDerivative(channel) * mPoint->footprint()); }
    void DPdUVW(Point3 dP[3], int channel) override;
    int BumpBasisVectors(Point3 dP[2], int axis, int channel) override;
    INT_PTR Execute(int cmd, ULONG_PTR a1 = 0, ULONG_PTR a2 = 0, ULONG_PTR a3 = 0) override;

private:
    // Hashed at compile time: a context is built for every evaluation.
    static constexpr u64 PFLOW_INSTANCE_HASH = hashAttributeKey(AttributeKeys::PFLOW_INSTANCE);

    f32 mIor = -1.f;
};

} // namespace Tulmar::Vantor
