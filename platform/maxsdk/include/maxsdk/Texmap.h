#pragma once

// Texture maps: evaluation at a shading point, placement, tiling and sub-maps.

#include "maxsdk/Matrix3.h"
#include "maxsdk/MtlBase.h"

class Bitmap;
class IMtlParams;
class ParamDlg;
class UVGen;
class XYZGen;

// Map categories, as the material browser groups them.
inline const MCHAR* const TEXMAP_CAT_2D = L"2D Maps";
inline const MCHAR* const TEXMAP_CAT_3D = L"3D Maps";
inline const MCHAR* const TEXMAP_CAT_COMP = L"Compositors";
inline const MCHAR* const TEXMAP_CAT_COLMOD = L"Color Mods";
inline const MCHAR* const TEXMAP_CAT_ENV = L"Env";

// Tiling flags (GetTextureTiling / SetTextureTiling).
inline constexpr int U_WRAP = 0x1;
inline constexpr int V_WRAP = 0x2;
inline constexpr int U_MIRROR = 0x4;
inline constexpr int V_MIRROR = 0x8;
inline constexpr int UV_NOISE = 0x10;
inline constexpr int UV_NOISE_ANI = 0x20;

// Where a map's coordinates come from (GetUVWSource).
inline constexpr int UVWSRC_EXPLICIT = 0;
inline constexpr int UVWSRC_OBJXYZ = 1;
inline constexpr int UVWSRC_EXPLICIT2 = 2;
inline constexpr int UVWSRC_WORLDXYZ = 3;
inline constexpr int UVWSRC_FACEMAP = 4;
inline constexpr int UVWSRC_HWGEN = 5;

// Filtering of RenderBitmap.
inline constexpr int BMM_FILTER_NONE = 0;
inline constexpr int BMM_FILTER_DUMMY = 1;
inline constexpr int BMM_FILTER_SUM = 2;
inline constexpr int BMM_FILTER_PYRAMID = 3;

/// A texture map. Evaluation may run on render threads at once; everything else on the main thread.
class Texmap : public MtlBase {
public:
    Texmap() = default;
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }

    /// The colour at the shading point.
    virtual AColor EvalColor(ShadeContext& sc) = 0;
    /// The mono value at the shading point; the base answers the mean of EvalColor's r, g and b.
    virtual float EvalMono(ShadeContext& sc);
    /// The bump perturbation of the normal at the shading point.
    virtual Point3 EvalNormalPerturb(ShadeContext& sc) = 0;
    virtual BOOL HandleOwnViewPerturb() { return FALSE; }

    // Placement.
    /// The UV transform the map applies; identity for maps without one.
    virtual void GetUVTransform(Matrix3& uvtrans) { uvtrans.IdentityMatrix(); }
    virtual int GetTextureTiling() { return U_WRAP | V_WRAP; }
    virtual int GetUVWSource() { return UVWSRC_EXPLICIT; }
    virtual int GetMapChannel() { return 1; }
    virtual UVGen* GetTheUVGen() { return nullptr; }
    virtual XYZGen* GetTheXYZGen() { return nullptr; }
    virtual void InitSlotType(int type) { mSlotType = type; }
    /// The slot type given to InitSlotType (MAPSLOT_TEXTURE until then).
    int GetSlotType() const { return mSlotType; }
    int MapSlotType(int) override { return mSlotType; }

    /// Loads the files the map reads; answers 1 when it could.
    virtual int LoadMapFiles(TimeValue) { return 1; }
    /// Renders the map over the whole of `bm` (its u and v spanning the image, v up) at t.
    virtual void RenderBitmap(TimeValue t, Bitmap* bm, float scale3D = 1.f, BOOL filter = FALSE);

    virtual ParamDlg* CreateParamDlg(HWND, IMtlParams*) { return nullptr; }

private:
    int mSlotType = MAPSLOT_TEXTURE;
};
