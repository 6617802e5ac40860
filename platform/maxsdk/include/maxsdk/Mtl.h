#pragma once

// Materials: colours the viewport and simple renderers read, shading, and sub-materials.

#include "maxsdk/MtlBase.h"
#include "maxsdk/Point.h"

class IMtlParams;
class ParamDlg;

/// A material. The colour getters answer what the viewport and simple renderers show; the base
/// gives grey with no shine and no transparency, and ignores the setters.
class Mtl : public MtlBase {
public:
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }

    virtual Color GetAmbient(int = 0, BOOL = FALSE) { return Color(0.5f, 0.5f, 0.5f); }
    virtual Color GetDiffuse(int = 0, BOOL = FALSE) { return Color(0.5f, 0.5f, 0.5f); }
    virtual Color GetSpecular(int = 0, BOOL = FALSE) { return Color(0.9f, 0.9f, 0.9f); }
    virtual float GetShininess(int = 0, BOOL = FALSE) { return 0.f; }
    virtual float GetShinStr(int = 0, BOOL = FALSE) { return 0.f; }
    virtual float GetXParency(int = 0, BOOL = FALSE) { return 0.f; }
    virtual float GetSelfIllum(int = 0, BOOL = FALSE) { return 0.f; }
    virtual BOOL GetSelfIllumColorOn(int = 0, BOOL = FALSE) { return FALSE; }
    virtual Color GetSelfIllumColor(int = 0, BOOL = FALSE) { return Color(0.f, 0.f, 0.f); }
    virtual float WireSize(int = 0, BOOL = FALSE) { return 1.f; }
    virtual void SetAmbient(Color, TimeValue) {}
    virtual void SetDiffuse(Color, TimeValue) {}
    virtual void SetSpecular(Color, TimeValue) {}
    virtual void SetShininess(float, TimeValue) {}

    /// Shades the point into sc.out; the base writes the diffuse colour, opaque.
    virtual void Shade(ShadeContext& sc);

    // Sub-materials.
    virtual BOOL IsMultiMtl() { return FALSE; }
    virtual int NumSubMtls() { return 0; }
    virtual Mtl* GetSubMtl(int) { return nullptr; }
    virtual void SetSubMtl(int, Mtl*) {}
    virtual MSTR GetSubMtlSlotName(int) { return MSTR(); }

    /// The G-buffer id of the material as renderers see it.
    virtual ULONG GetGBufID() { return MtlBase::GetGBufID(); }
    /// The editing dialog; the stand-in's own materials have none.
    virtual ParamDlg* CreateParamDlg(HWND, IMtlParams*) { return nullptr; }
};
