#pragma once

// Shadow types: the plug-in class a light uses to make its shadows, and what it makes.

#include "maxsdk/Reference.h"

class Interface;
class LightObject;
class ObjLightDesc;

/// The renderer-side shadow maker a shadow type creates for one light.
class ShadowGenerator {
public:
    virtual ~ShadowGenerator() = default;
    virtual void DeleteThis() { delete this; }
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
};
