#pragma once

// 3D coordinate generators: where a 3D map takes its coordinates.

#include "maxsdk/Matrix3.h"
#include "maxsdk/MtlBase.h"

inline constexpr SClass_ID XYZGEN_CLASS_ID = 0xC30;
inline const Class_ID STDXYZ_CLASS_ID(0x0000101, 0);

// Coordinate systems (GetCoordSystem / SetCoordSystem).
inline constexpr int XYZ_COORDS = 0;
inline constexpr int UVW_COORDS = 1;
inline constexpr int UVW2_COORDS = 2;
inline constexpr int XYZ_WORLD_COORDS = 3;

/// Makes 3D coordinates for a map at a shading point.
class XYZGen : public MtlBase {
public:
    SClass_ID SuperClassID() override { return XYZGEN_CLASS_ID; }
    /// The placed point and its change across the pixel.
    virtual void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) = 0;
};

/// The standard 3D coordinate generator: a coordinate system, per-axis offset, tiling and angle
/// (radians), and blur.
class StdXYZGen : public XYZGen {
public:
    Class_ID ClassID() override { return STDXYZ_CLASS_ID; }

    virtual void SetCoordSystem(int system) = 0;
    virtual int GetCoordSystem() = 0;
    virtual void SetMapChannel(int channel) = 0;
    virtual int GetMapChannel() = 0;
    virtual void SetBlur(float value, TimeValue t) = 0;
    virtual void SetBlurOffs(float value, TimeValue t) = 0;
    virtual void SetOffs(int axis, float value, TimeValue t) = 0;
    virtual void SetScl(int axis, float value, TimeValue t) = 0;
    virtual void SetAng(int axis, float value, TimeValue t) = 0;
    virtual float GetBlur(TimeValue t) = 0;
    virtual float GetBlurOffs(TimeValue t) = 0;
    virtual float GetOffs(int axis, TimeValue t) = 0;
    virtual float GetScl(int axis, TimeValue t) = 0;
    virtual float GetAng(int axis, TimeValue t) = 0;
};

/// A new standard 3D coordinate generator with the default settings; the caller owns it.
StdXYZGen* GetNewDefaultXYZGen();
