#pragma once

// Shadow types: the plug-in class a light uses to make its shadows, and what it makes.

#include "maxsdk/Matrix3.h"
#include "maxsdk/Reference.h"

class Interface;
class LightObject;
class ObjLightDesc;
class RendContext;
class RenderGlobalContext;
class ShadeContext;

/// The renderer-side shadow maker a shadow type creates for one light.
class ShadowGenerator {
public:
    virtual ~ShadowGenerator() = default;
    /// Takes the light's placement for the render at t, before any sampling; nonzero on success.
    virtual int Update(TimeValue, const RendContext&, RenderGlobalContext*, Matrix3& /*lightToWorld*/, float /*aspect*/,
                       float /*param*/, float /*clipDist*/ = 1.0e30f) {
        return 1;
    }
    virtual int UpdateViewDepParams(const Matrix3&) { return 1; }
    virtual void FreeBuffer() {}
    virtual void DeleteThis() { delete this; }
    /// The light reaching the shading point of `sc`, from 0 (in shadow) to 1; may run on many render threads.
    virtual float Sample(ShadeContext&, Point3& /*normal*/, Color& /*color*/) { return 1.f; }
    virtual BOOL QuickSample(int, int, float) { return TRUE; }
};

/// The rollout a shadow type shows in the light's panel.
class ShadowParamDlg {
public:
    virtual ~ShadowParamDlg() = default;
    virtual void DeleteThis() = 0;
};

/// A kind of shadow a light can use (shadow maps, ray-traced shadows, ...).
class ShadowType : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return SHADOW_TYPE_CLASS_ID; }
    virtual ShadowParamDlg* CreateShadowParamDlg(Interface*) { return nullptr; }
    /// A new generator for `light`; the caller deletes it (DeleteThis). Null when the type makes none.
    virtual ShadowGenerator* CreateShadowGenerator(LightObject*, ObjLightDesc*, ULONG) { return nullptr; }
    virtual BOOL SupportStdMapInterface() { return FALSE; }
    virtual BOOL CanDoOmni() { return TRUE; }
    /// The size of the shadow map the type renders; 0 for types without one.
    virtual int MapSize(TimeValue) { return 0; }
};
