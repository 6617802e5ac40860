/*
 * Implements the output stage applied to a texture's result: colours, single values and bump
 * vectors go through the Filter overloads, which read their settings from the parameter block as
 * they run. Colours and single values pass an optional curve, then the level arithmetic, then an
 * optional clamp, while bump vectors are only scaled and perhaps negated. The on/off switches
 * share one integer of flag bits, which also decide which curve control is in use.
 * textureOutputDesc ties parameters, references and maker together, and GetNewDefaultTextureOutput
 * creates an object through it.
 */
#include "MtlClasses.h"

#include "maxsdk/Curve.h"
#include "maxsdk/MtlEditor.h"
#include "maxsdk/TexOutput.h"

#include <algorithm>

namespace MaxStandIn {

namespace {

enum : ParamID { outAmount, outRgbLevel, outRgbOffset, outBumpAmount, outFlags };

// References: the block, the mono curve and the three colour curves.
constexpr int MONO_CURVES_REF = 1;
// Both numbers are positions in the reference list given in textureOutputDesc, so reordering that
// list means changing them too.
constexpr int RGB_CURVES_REF = 2;

float clamp01(const float x) {
    return std::clamp(x, 0.f, 1.f);
}

/// The Output rollout: without a window it only knows the output it edits, which the editing dialog may change.
class TexoutDlg : public ParamDlg {
public:
    explicit TexoutDlg(StdTexoutGen* output)
        : mOutput(output) {}

    Class_ID ClassID() override { return STDTEXOUT_CLASS_ID; }
    /// Only a standard output can be edited here; anything else leaves the rollout editing nothing.
    void SetThing(ReferenceTarget* m) override { mOutput = dynamic_cast<StdTexoutGen*>(m); }
    ReferenceTarget* GetThing() override { return mOutput; }
    // The dialog frees itself, so it has to come from new, as in CreateParamDlg, and must not be
    // used after this call.
    void DeleteThis() override { delete this; }

private:
    // Not owned, and null once SetThing has been given something other than a StdTexoutGen.
    StdTexoutGen* mOutput;
};

class StandInTexout : public CarrierObject<StdTexoutGen> {
public:
    using CarrierObject::CarrierObject;

    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return new TexoutDlg(this); }

    AColor Filter(const AColor& in) override {
        AColor c = in;
        if (GetFlag(TEXOUT_COLOR_MAP)) {
            for (int channel = 0; channel < 3; ++channel) {
                // The curve comes before the level arithmetic, so it sees the incoming channel
                // value; alpha is not mapped.
                c[channel] = curve(channel).GetValue(0, c[channel]);
            }
        }
        for (int channel = 0; channel < 3; ++channel) {
            c[channel] = level(c[channel]);
        }
        // Clamping comes after inversion and before the alpha step, so an alpha made from RGB
        // averages the clamped channels.
        if (GetClamp()) {
            c = AColor(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
        }
        if (GetAlphaFromRGB()) {
            // The plain mean of the processed channels replaces the incoming alpha: (0.9, 0.6,
            // 0.3) gives 0.6.
            c.a = (c.r + c.g + c.b) * (1.f / 3.f);
        }
        return c;
    }
    float Filter(const float in) override {
        // A single value has no channel of its own, so it uses the curve of channel 0 even when
        // the three colour curves are active.
        const float mapped = GetFlag(TEXOUT_COLOR_MAP) ? curve(0).GetValue(0, in) : in;
        const float f = level(mapped);
        return GetClamp() ? clamp01(f) : f;
    }
    Point3 Filter(const Point3& bump) override {
        const Point3 scaled = bump * GetBumpAmt(0);
        // Inverting a bump flips its direction, unlike level(), which subtracts from 1; curves,
        // RGB level, offset and clamp play no part here.
        return GetInvert() ? -scaled : scaled;
    }

    float GetOutputLevel(const TimeValue t) override { return GetOutAmt(t); }
    // The argument order differs between the two setters: time first here, value first in
    // SetOutAmt.
    void SetOutputLevel(const TimeValue t, const float v) override { SetOutAmt(v, t); }
    float GetOutAmt(const TimeValue t) override { return block()->GetFloat(outAmount, t); }
    void SetOutAmt(const float v, const TimeValue t) override { block()->SetValue(outAmount, t, v); }
    float GetRGBAmt(const TimeValue t) override { return block()->GetFloat(outRgbLevel, t); }
    void SetRGBAmt(const float v, const TimeValue t) override { block()->SetValue(outRgbLevel, t, v); }
    float GetRGBOff(const TimeValue t) override { return block()->GetFloat(outRgbOffset, t); }
    void SetRGBOff(const float v, const TimeValue t) override { block()->SetValue(outRgbOffset, t, v); }
    float GetBumpAmt(const TimeValue t) override { return block()->GetFloat(outBumpAmount, t); }
    void SetBumpAmt(const float v, const TimeValue t) override { block()->SetValue(outBumpAmount, t, v); }

    // With a mask of several bits the answer is 1 as soon as one of them is set.
    int GetFlag(const ULONG flag) override { return (ULONG(block()->GetInt(outFlags)) & flag) != 0 ? 1 : 0; }
    void SetFlag(const ULONG flag, const int on) override {
        const ULONG flags = ULONG(block()->GetInt(outFlags));
        // Read, change and write back, so the other switches keep their state: clearing 4 in 5
        // leaves 1.
        block()->SetValue(outFlags, 0, int(on ? flags | flag : flags & ~flag));
    }
    BOOL GetInvert() override { return GetFlag(TEXOUT_INVERT); }
    void SetInvert(const BOOL on) override { SetFlag(TEXOUT_INVERT, on); }
    BOOL GetClamp() override { return GetFlag(TEXOUT_CLAMP); }
    void SetClamp(const BOOL on) override { SetFlag(TEXOUT_CLAMP, on); }
    BOOL GetAlphaFromRGB() override { return GetFlag(TEXOUT_ALPHA_RGB); }
    void SetAlphaFromRGB(const BOOL on) override { SetFlag(TEXOUT_ALPHA_RGB, on); }

    ICurveCtl* GetCurveCtl() override {
        if (!GetFlag(TEXOUT_COLOR_MAP)) {
            return nullptr;
        }
        // The cast yields null when the slot is empty or holds another kind of object, and curve()
        // then uses its fallback.
        return dynamic_cast<ICurveCtl*>(GetReference(GetFlag(TEXOUT_COLOR_MAP_RGB) ? RGB_CURVES_REF : MONO_CURVES_REF));
    }

private:
    /// c × RGB level + RGB offset, times the output amount, inverted when asked.
    float level(const float c) {
        // The offset is scaled by the output amount too: c = 0.5, level 2, offset 0.1 and amount
        // 0.5 give (1.0 + 0.1) × 0.5 = 0.55, or 0.45 when inverted.
        const float f = (c * GetRGBAmt(0) + GetRGBOff(0)) * GetOutAmt(0);
        return GetInvert() ? 1.f - f : f;
    }

    /// The curve of a channel: the RGB control's own curve, or the mono curve for every channel.
    const ICurve& curve(const int channel) {
        // The temporary control lives only to the end of this statement, so its curve is copied
        // into a static that can be returned by reference.
        static const ICurve identity = *ICurveCtl(1).GetControlCurve(0);
        ICurveCtl* ctl = GetCurveCtl();
        // A control with three curves is indexed by channel; with another count, curve 0 serves
        // all channels.
        const ICurve* found = ctl ? ctl->GetControlCurve(ctl->GetNumCurves() == 3 ? channel : 0) : nullptr;
        return found ? *found : identity;
    }
};

MtlBase* makeTexout(CarrierDesc& desc) {
    return new StandInTexout(desc);
}

} // namespace

CarrierDesc& textureOutputDesc() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between calls.
    static CarrierDesc desc({L"StandardTextureOutput",
                             TEXOUTPUT_CLASS_ID,
                             STDTEXOUT_CLASS_ID,
                             L"",
                             {CarrierRef::Block, CarrierRef::Curve, CarrierRef::RgbCurves},
                             {
                                 {outAmount, L"output_amount", TYPE_FLOAT, 1.f},
                                 {outRgbLevel, L"rgb_level", TYPE_FLOAT, 1.f},
                                 {outRgbOffset, L"rgb_offset", TYPE_FLOAT},
                                 {outBumpAmount, L"bump_amount", TYPE_FLOAT, 1.f},
                                 {outFlags, L"flags", TYPE_INT},
                             },
                             {}},
                            makeTexout);
    return desc;
}

} // namespace MaxStandIn

StdTexoutGen* GetNewDefaultTextureOutput() {
    // makeTexout hands out an MtlBase*, so the result is taken as that type first and only then
    // cast down to the output class.
    return static_cast<StdTexoutGen*>(static_cast<MtlBase*>(MaxStandIn::textureOutputDesc().Create(FALSE)));
}
