#pragma once

// Texture coordinate generators: where a 2D map takes its coordinates and how it places them.

#include "maxsdk/Matrix3.h"
#include "maxsdk/MtlBase.h"

inline constexpr SClass_ID UVGEN_CLASS_ID = 0xC20;
inline const Class_ID STDUV_CLASS_ID(0x0000100, 0);

// Mapping axes (GetAxis / SetAxis).
inline constexpr int AXIS_UV = 0;
inline constexpr int AXIS_VW = 1;
inline constexpr int AXIS_WU = 2;

// Environment mappings (GetCoordMapping / SetCoordMapping) of an environment slot.
inline constexpr int UVMAP_EXPLICIT = 0;
inline constexpr int UVMAP_SPHERE_ENV = 1;
inline constexpr int UVMAP_CYL_ENV = 2;
inline constexpr int UVMAP_SHRINK_ENV = 3;
inline constexpr int UVMAP_SCREEN_ENV = 4;

/// Makes texture coordinates for a map at a shading point.
class UVGen : public MtlBase {
public:
    SClass_ID SuperClassID() override { return UVGEN_CLASS_ID; }

    /// The placed coordinates of the shading point (u, v) and their change across the pixel.
    virtual void GetUV(ShadeContext& sc, Point2& uv, Point2& duv) = 0;
    /// The placed coordinates with w.
    virtual Point3 GetUVW(ShadeContext& sc) = 0;
    virtual void GetUVTransform(Matrix3& uvtrans) = 0;
    virtual int GetTextureTiling() = 0;
    virtual void SetTextureTiling(int tiling) = 0;
    virtual int GetUVWSource() = 0;
    virtual int GetMapChannel() = 0;
    virtual int SymFlags() = 0;
    /// The Coordinates rollout in the material editor; the stand-in's generators have none.
    virtual ParamDlg* CreateParamDlg(HWND, IMtlParams*) { return nullptr; }
};

/// The standard coordinate generator with the Coordinates rollout's settings. Angles are in radians,
/// the blur offset and blur as in the rollout; offsets move the map, scales tile it.
class StdUVGen : public UVGen {
public:
    Class_ID ClassID() override { return STDUV_CLASS_ID; }

    virtual void SetCoordMapping(int mapping) = 0;
    virtual int GetCoordMapping(int) = 0;
    virtual void SetUVWSource(int source) = 0;
    virtual void SetMapChannel(int channel) = 0;
    virtual void SetAxis(int axis) = 0;
    virtual int GetAxis() = 0;
    virtual void SetSlotType(int type) = 0;
    virtual int GetSlotType() = 0;
    virtual void InitSlotType(int type) = 0;

    virtual void SetUOffs(float value, TimeValue t) = 0;
    virtual void SetVOffs(float value, TimeValue t) = 0;
    virtual void SetUScl(float value, TimeValue t) = 0;
    virtual void SetVScl(float value, TimeValue t) = 0;
    virtual void SetUAng(float value, TimeValue t) = 0;
    virtual void SetVAng(float value, TimeValue t) = 0;
    virtual void SetWAng(float value, TimeValue t) = 0;
    virtual void SetBlur(float value, TimeValue t) = 0;
    virtual void SetBlurOffs(float value, TimeValue t) = 0;
    virtual float GetUOffs(TimeValue t) = 0;
    virtual float GetVOffs(TimeValue t) = 0;
    virtual float GetUScl(TimeValue t) = 0;
    virtual float GetVScl(TimeValue t) = 0;
    virtual float GetUAng(TimeValue t) = 0;
    virtual float GetVAng(TimeValue t) = 0;
    virtual float GetWAng(TimeValue t) = 0;
    virtual float GetBlur(TimeValue t) = 0;
    virtual float GetBlurOffs(TimeValue t) = 0;

    virtual void SetUseRealWorldScale(BOOL on) = 0;
    virtual BOOL GetUseRealWorldScale() = 0;
    /// Mirror and wrap bits as SetTextureTiling takes them.
    virtual void SetFlag(ULONG flag, ULONG on) = 0;
};

/// A new standard coordinate generator with the default settings; the caller owns it.
StdUVGen* GetNewDefaultUVGen();
