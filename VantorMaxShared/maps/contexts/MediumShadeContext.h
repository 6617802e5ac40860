#pragma once

#include "VantorMaxShared/maps/contexts/HitShadeContext.h"

namespace Tulmar::Vantor {

/// A 3ds Max shade context for a point inside a medium: no surface (zero normals, the view passes
/// straight on), mapped by its place in the object's box. Its material index is 0x80000000.
class MediumShadeContext : public HitShadeContext {
public:
    MediumShadeContext(const IShadeContext& point, MapCache* cache, const Settings& settings, const TimeValue t,
                       const bool inMaterialEditor)
        : HitShadeContext(point, cache, settings, t, inMaterialEditor) {
        mtlNum = MEDIUM_MATERIAL;
    }

    Class_ID ClassID() override { return Class_ID(0x6e816801, 0xad8731c8); }
    int FaceNumber() override { return 0; }
    Point3 Normal() override { return Point3(0.f, 0.f, 0.f); }
    Point3 GNormal() override { return Point3(0.f, 0.f, 0.f); }
    Point3 ReflectVector() override { return V(); }
    Point3 RefractVector(float) override { return V(); }
    Point3 UVW(int) override { return PObjRelBox(); }
    /// The footprint over the object box's size (each axis widened a little, for flat boxes).
    Point3 DUVW(int) override;
    void DPdUVW(Point3 dP[3], int) override { setUnitAxes(dP); }
    int BumpBasisVectors(Point3 dP[2], int axis, int channel) override;

private:
    static constexpr int MEDIUM_MATERIAL = int(0x80000000u);
};

} // namespace Tulmar::Vantor
