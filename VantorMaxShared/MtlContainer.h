#pragma once

#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Materials that shade nothing themselves but combine or choose sub-materials (layered, select,
/// ray-switch). 3ds Max still asks them for colours; they answer with those of the sub-material
/// the concrete class shows, asked afresh for every query, and the defaults when there is none.
template <typename Traits> class MtlContainer : public MtlBaseTemplate<Traits> {
public:
    using MtlBaseTemplate<Traits>::MtlBaseTemplate;

    /// The sub-material whose colours the container reports; null for none.
    virtual ::Mtl* getShownSubMtl() = 0;
    /// The name of sub-material slot `i`.
    virtual MSTR getSubMtlSlotName(int i) = 0;

    Color GetAmbient(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetAmbient(mtlNum, backFace) : Color(0.f, 0.f, 0.f);
    }
    Color GetDiffuse(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetDiffuse(mtlNum, backFace) : Color(0.f, 0.f, 0.f);
    }
    Color GetSpecular(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetSpecular(mtlNum, backFace) : Color(0.f, 0.f, 0.f);
    }
    float GetShininess(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetShininess(mtlNum, backFace) : 0.f;
    }
    float GetShinStr(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetShinStr(mtlNum, backFace) : 0.f;
    }
    float GetXParency(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetXParency(mtlNum, backFace) : 0.f;
    }
    BOOL GetSelfIllumColorOn(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetSelfIllumColorOn(mtlNum, backFace) : TRUE;
    }
    float GetSelfIllum(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetSelfIllum(mtlNum, backFace) : 0.f;
    }
    Color GetSelfIllumColor(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        ::Mtl* shown = getShownSubMtl();
        return shown ? shown->GetSelfIllumColor(mtlNum, backFace) : Color(0.f, 0.f, 0.f);
    }

    // Reported under the lines these stops have always had.
    void SetAmbient(Color, TimeValue) override { Detail::pluginTemplateStop(761); }
    void SetSpecular(Color, TimeValue) override { Detail::pluginTemplateStop(765); }
    void SetShininess(float, TimeValue) override { Detail::pluginTemplateStop(767); }
    /// The colours are the shown sub-material's; setting one here changes nothing.
    void SetDiffuse(Color, TimeValue) override {}
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    MSTR GetSubMtlSlotName(const int i) override { return getSubMtlSlotName(i); }

protected:
    /// Updates every sub-material that is set, in index order, each narrowing `valid`.
    void updateSubMtls(const TimeValue t, Interval& valid) {
        for (int i = 0; i < this->NumSubMtls(); ++i) {
            if (::Mtl* mtl = this->GetSubMtl(i)) {
                mtl->Update(t, valid);
            }
        }
    }
    /// Asks the block's open rollouts to show the current values again.
    void refreshUi() {
        if (ParamBlockDesc2* desc = this->pblock->GetDesc()) {
            desc->InvalidateUI();
        }
    }
};

} // namespace Tulmar::Vantor
