#pragma once

// Scene-wide render plug-ins: render effects (the effects list), exposure control (tone
// operators) and advanced lighting (radiosity).

#include "maxsdk/Persist.h"
#include "maxsdk/Reference.h"
#include "maxsdk/ShadeContext.h"

#include <vector>

class Bitmap;
class CheckAbortCallback;

inline constexpr SClass_ID RENDER_EFFECT_CLASS_ID = 0x1110;
inline constexpr SClass_ID TONE_OPERATOR_CLASS_ID = 0x1210;
inline constexpr SClass_ID RADIOSITY_CLASS_ID = TAB_CLASS_ID;

/// The base of render effects, atmospherics and render elements: a named plug-in that can be
/// switched on and off and saves its name and state.
class SpecialFX : public ReferenceTarget {
public:
    virtual MSTR GetName() { return name; }
    virtual BOOL Active(TimeValue) { return mActive ? TRUE : FALSE; }
    virtual void Update(TimeValue, Interval&) {}
    /// Saves the name (chunk 0x4001) and the off state (chunk 0x4002, present only when off).
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    void SetActive(const bool on) { mActive = on; }

    MSTR name;

private:
    bool mActive = true;
};

/// The rollouts of a special effect (an effect, atmospheric or render element) in the dialog that edits it.
class SFXParamDlg {
public:
    virtual ~SFXParamDlg() = default;
    virtual Class_ID ClassID() = 0;
    /// Shows another object of the same class.
    virtual void SetThing(ReferenceTarget* thing) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue) {}
    /// Shows the object's values again.
    virtual void InvalidateUI() {}
    /// Closes the rollouts and frees the dialog.
    virtual void DeleteThis() = 0;
};

class IParamMap2;

/// The automatic rollouts a class descriptor opens for a special effect's parameter blocks
/// (ClassDesc2::CreateParamDialogs): one parameter map per rollout, closed with the dialog.
class IAutoEParamDlg : public SFXParamDlg {
public:
    virtual int NumMaps() = 0;
    /// Null outside 0..NumMaps()-1.
    virtual IParamMap2* GetMap(int index) = 0;
};

/// A render effect, applied to the rendered image.
class Effect : public SpecialFX {
public:
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    virtual void Apply(TimeValue, Bitmap*, RenderGlobalContext*, CheckAbortCallback* = nullptr) {}
};

/// The scene's effects list, as a render's RendParams::effect hands it to renderers.
class IRenderEffects {
public:
    virtual ~IRenderEffects() = default;
    virtual int NumEffects() const = 0;
    /// Null outside the list.
    virtual Effect* GetEffect(int i) const = 0;
};

/// The effects list the host keeps: an Effect whose Apply runs the active effects in order, and
/// which is active when the list is switched on.
class EffectsList : public Effect, public IRenderEffects {
public:
    ~EffectsList() override;
    Class_ID ClassID() override { return Class_ID(0x6d4a0b33, 0x3d8c2f55); }
    void GetClassName(MSTR& className) override { className = MSTR(L"Effects List"); }
    BOOL Active(TimeValue t) override { return mOn && Effect::Active(t); }
    void SetListActive(const bool on) { mOn = on; }
    void Apply(TimeValue t, Bitmap* bm, RenderGlobalContext* gc, CheckAbortCallback* abort = nullptr) override;

    int NumEffects() const override { return int(mEffects.size()); }
    Effect* GetEffect(int i) const override;
    /// Holds `effect` as a reference (the list deletes it with itself).
    void AddEffect(Effect* effect);

    int NumRefs() override { return int(mEffects.size()); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

private:
    std::vector<Effect*> mEffects;
    bool mOn = true;
};

/// The effect list behind `rp.effect`: null when there is none or it is not a list.
IRenderEffects* GetRenderEffects(Effect* effect);

/// The host's motion blur effect, whose presence in an active effects list asks renderers to blur.
#define MOTION_BLUR_EFFECT_CLASS_ID Class_ID(0x85481dd7, 0x1a1237c1)
class MotionBlurEffect : public Effect {
public:
    Class_ID ClassID() override { return MOTION_BLUR_EFFECT_CLASS_ID; }
    void GetClassName(MSTR& className) override { className = MSTR(L"Motion Blur"); }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
};

class ClassDirectory;

namespace MaxStandIn {

/// Registers the host's render classes (the motion blur effect) unless already registered.
void registerRenderClasses(ClassDirectory& classes);

} // namespace MaxStandIn

/// Exposure control: maps the rendered physical values to display values.
class ToneOperator : public SpecialFX {
public:
    SClass_ID SuperClassID() override { return TONE_OPERATOR_CLASS_ID; }
    BOOL Active(TimeValue t) override { return SpecialFX::Active(t); }
    /// Candelas per unit of the renderer's values.
    virtual float GetPhysicalScale(TimeValue) { return mPhysicalScale; }
    virtual void SetPhysicalScale(float scale) { mPhysicalScale = scale; }
    virtual void ScaledToRGB(float[3]) {}
    virtual BOOL GetProcessBackground() { return FALSE; }
    virtual BOOL GetIndirectOnly() { return FALSE; }

private:
    float mPhysicalScale = 1500.f;
};

/// Advanced lighting (radiosity) plug-ins.
class RadiosityEffect : public SpecialFX {
public:
    SClass_ID SuperClassID() override { return RADIOSITY_CLASS_ID; }
};
