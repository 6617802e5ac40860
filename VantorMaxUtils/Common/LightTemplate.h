#pragma once

#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The layer the system's lights share over the plug-in template: the `GenLight` settings that have no meaning for
/// a light whose shape and emission live in its block leave it unchanged and answer neutral values, and the light
/// has no scanline shading and no exclusion list of its own (the block's list is what the renderer reads).
template <typename Traits> class LightTemplate : public PluginTemplate<Traits> {
public:
    using PluginTemplate<Traits>::PluginTemplate;
    using LightObject::scratchInterval;

    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    ObjLightDesc* CreateLightDesc(INode*, BOOL = FALSE) override { return nullptr; }
    void Enable(const int enab) override { this->SetUseLight(enab); }
    void SetHotspot(TimeValue, float) override {}
    void SetFallsize(TimeValue, float) override {}
    void SetAtten(TimeValue, int, float) override {}
    float GetAtten(TimeValue, int, Interval& = scratchInterval()) override { return 0.f; }
    void SetTDist(TimeValue, float) override {}
    float GetTDist(TimeValue, Interval& = scratchInterval()) override { return 100.f; }
    void SetAspect(TimeValue, float) override {}
    float GetAspect(TimeValue, Interval& = scratchInterval()) override { return 1.f; }
    void SetUseAtten(int) override {}
    BOOL GetUseAtten() override { return FALSE; }
    void SetAttenDisplay(int) override {}
    BOOL GetAttenDisplay() override { return FALSE; }
    int GetShadow() override { return 1; }
    ExclList* GetExclList() override {
        static ExclList empty;
        return &empty;
    }
    void SetType(int) override {}
    void SetSpotShape(int) override {}
    void SetUseAttenNear(int) override {}
    BOOL GetUseAttenNear() override { return FALSE; }
    void SetAffectDiffuse(BOOL) override {}
    BOOL GetAffectDiffuse() override { return TRUE; }
    void SetAffectSpecular(BOOL) override {}
};

} // namespace Tulmar::Vantor
