#pragma once

// The Output rollout of a map: levels, invert, clamp, alpha from RGB and colour curves.

#include "maxsdk/MtlBase.h"
#include "maxsdk/Point.h"

class ICurveCtl;
class IMtlParams;
class ParamDlg;

inline constexpr SClass_ID TEXOUTPUT_CLASS_ID = 0xC40;
inline const Class_ID STDTEXOUT_CLASS_ID(0x0000102, 0);

// Flags of a texture output (GetFlag / SetFlag).
inline constexpr ULONG TEXOUT_INVERT = 0x2;
inline constexpr ULONG TEXOUT_CLAMP = 0x4;
inline constexpr ULONG TEXOUT_ALPHA_RGB = 0x8;
inline constexpr ULONG TEXOUT_COLOR_MAP = 0x10;
inline constexpr ULONG TEXOUT_COLOR_MAP_RGB = 0x20;

/// Adjusts what a map gives before it is used.
class TextureOutput : public MtlBase {
public:
    SClass_ID SuperClassID() override { return TEXOUTPUT_CLASS_ID; }
    virtual AColor Filter(const AColor& c) = 0;
    virtual float Filter(float f) = 0;
    virtual Point3 Filter(const Point3& bump) = 0;
    virtual float GetOutputLevel(TimeValue t) = 0;
    virtual void SetOutputLevel(TimeValue t, float level) = 0;
    virtual void SetInvert(BOOL on) = 0;
    virtual BOOL GetInvert() = 0;
    /// The Output rollout editing this output, for the map's editing dialog to add; its class id is the output's.
    /// Null when the output has none.
    virtual ParamDlg* CreateParamDlg(HWND, IMtlParams*) { return nullptr; }
};

/// The standard output: c × RGB level + RGB offset, then × output amount; invert, clamp and alpha
/// from RGB as the flags say; with the colour map on, the curves map each channel.
class StdTexoutGen : public TextureOutput {
public:
    Class_ID ClassID() override { return STDTEXOUT_CLASS_ID; }

    virtual float GetOutAmt(TimeValue t) = 0;
    virtual void SetOutAmt(float amount, TimeValue t) = 0;
    virtual float GetRGBAmt(TimeValue t) = 0;
    virtual void SetRGBAmt(float amount, TimeValue t) = 0;
    virtual float GetRGBOff(TimeValue t) = 0;
    virtual void SetRGBOff(float offset, TimeValue t) = 0;
    virtual float GetBumpAmt(TimeValue t) = 0;
    virtual void SetBumpAmt(float amount, TimeValue t) = 0;
    virtual BOOL GetClamp() = 0;
    virtual void SetClamp(BOOL on) = 0;
    virtual BOOL GetAlphaFromRGB() = 0;
    virtual void SetAlphaFromRGB(BOOL on) = 0;
    virtual int GetFlag(ULONG flag) = 0;
    virtual void SetFlag(ULONG flag, int on) = 0;
    /// The colour-map curves (one for mono, three for RGB); null until the colour map is switched on.
    virtual ICurveCtl* GetCurveCtl() = 0;
};

/// A new standard output with the default settings (every level 1, offset 0, flags off); the caller
/// owns it.
StdTexoutGen* GetNewDefaultTextureOutput();
