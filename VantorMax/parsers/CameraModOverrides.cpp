// What the system's camera modifier on a camera node overrides: render settings for this render, and members of
// the render core's camera. Read through the modifier's parameter block only (the class belongs to the
// scene-objects plug-in).

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/parsers/CameraParser.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/CameraMod/CameraMod.h"

#include "iparamb2.h"

#include "tulmar/core/Exception.h"
#include "vantor/core/IRenderingCore.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

/// A float parameter and the render-core property it overrides.
struct FloatRow {
    // The modifier's parameter, read as a float at the block's time; integers, flags and colours
    // can't go in a row and are set one by one in applyCameraModOverrides.
    ParamID param;
    i32 property;
};

// Applied when the tone mapping flag is on. The colour tint belongs to the same flag but is a
// colour, so it is set beside this table.
const FloatRow TONE_MAPPING_ROWS[] = {
    {CAMMOD_HIGHLIGHT_COMPRESSION, 332}, {CAMMOD_CONTRAST, 339},   {CAMMOD_WHITE_BALANCE, 333},
    {CAMMOD_GREEN_MAGENTA_TINT, 891},    {CAMMOD_SATURATION, 348}, {CAMMOD_FILMIC_HIGHLIGHTS, 346},
    {CAMMOD_FILMIC_SHADOWS, 347}};
// No flag guards these rows: a modifier with a parameter block replaces shutter speed, f-stop and
// ISO whatever its switches say.
const FloatRow ALWAYS_ROWS[] = {{CAMMOD_SHUTTER_SPEED, 343}, {CAMMOD_F_STOP, 342}, {CAMMOD_ISO, 341}};
const FloatRow BLOOM_GLARE_ROWS[] = {{CAMMOD_BLOOM_INTENSITY, 353},         {CAMMOD_GLARE_INTENSITY, 354},
                                     {CAMMOD_BLOOM_GLARE_THRESHOLD, 360},   {CAMMOD_BLOOM_GLARE_COLOR_INTENSITY, 358},
                                     {CAMMOD_BLOOM_GLARE_COLOR_SHIFT, 359}, {CAMMOD_GLARE_ROTATION, 356},
                                     {CAMMOD_GLARE_STREAK_BLUR, 357}};
const FloatRow SHARPENING_ROWS[] = {
    {CAMMOD_SHARPENING_AMOUNT, 379}, {CAMMOD_SHARPENING_RADIUS, 380}, {CAMMOD_BLURRING_RADIUS, 382}};

/// Reads the modifier's block at one time.
class ModifierBlock {
public:
    // Keeps a reference to the block, so the reader must not outlive it.
    ModifierBlock(IParamBlock2& block, const TimeValue t)
        : mBlock(block)
        , mTime(t) {}

    // The forms with a time of their own serve values read away from the block's time, such as
    // focus samples over the shutter.
    bool flag(const ParamID id, const TimeValue t) const { return mBlock.GetInt(id, t) != 0; }
    bool flag(const ParamID id) const { return flag(id, mTime); }
    f32 number(const ParamID id, const TimeValue t) const { return mBlock.GetFloat(id, t); }
    f32 number(const ParamID id) const { return number(id, mTime); }
    /// An integer choice; a value outside low .. high reads as `fallback`, the parameter's default.
    i32 choice(const ParamID id, const i32 low, const i32 high, const i32 fallback) const {
        // With low 2, high 4 and fallback 2, a stored 3 stays 3 while a stored 7 reads as 2, so
        // callers can switch on or cast the result without meeting other values.
        const i32 value = mBlock.GetInt(id, mTime);
        return value < low || value > high ? fallback : value;
    }
    // Alpha is fixed at 1, whatever the parameter holds.
    Rgb colour(const ParamID id) const {
        const Color c = mBlock.GetColor(id, mTime);
        return Rgb(c.r, c.g, c.b, 1.f);
    }

private:
    IParamBlock2& mBlock;
    TimeValue mTime;
};

// The array's length is deduced, so a row added to a table is applied without a change here.
template <size_t N> void overrideFloats(const FloatRow (&rows)[N], const ModifierBlock& block, IMaxSettings& settings) {
    for (const FloatRow& row : rows) {
        setOverride(settings, row.property, Property(block.number(row.param)));
    }
}

} // namespace

// Runs after the camera's own values and the stereo rig's are in `camera`, so what is set here
// wins. The order inside matters too: the type comes before the VR test and the focus distance
// before the VR convergence, since both are read back from `camera`.
void applyCameraModOverrides(Modifier* modifier, const TimeValue t, const Stack<TimeValue>& sampleTimes,
                             IMaxSettings& settings, CameraData& camera) {
    // Without a modifier or its first block, settings and camera stay as they were.
    IParamBlock2* const pb = modifier != nullptr ? modifier->GetParamBlock(0) : nullptr;
    if (pb == nullptr) {
        return;
    }
    const ModifierBlock block(*pb, t);
    if (block.flag(CAMMOD_OVERRIDE_TONE_MAPPING)) {
        setOverride(settings, 344, Property(block.colour(CAMMOD_COLOR_TINT)));
        overrideFloats(TONE_MAPPING_ROWS, block, settings);
    }
    if (block.flag(CAMMOD_OVERRIDE_SIMPLE_EXPOSURE)) {
        setOverride(settings, 340, Property(block.number(CAMMOD_SIMPLE_EXPOSURE)));
    }
    // Millimetres become system units: 36 mm with a system unit of 10 mm gives 3.6. No flag guards
    // this write.
    camera.set(camera.sensorWidth, block.number(CAMMOD_SENSOR_WIDTH) / f32(GetMasterScale(UNITS_MILLIMETERS)));
    overrideFloats(ALWAYS_ROWS, block, settings);
    camera.set(camera.cylinderHeight, block.number(CAMMOD_CYLINDER_HEIGHT));
    if (block.flag(CAMMOD_USE_TYPE_OVERRIDE)) {
        camera.set(camera.type, CameraType(block.choice(CAMMOD_TYPE_OVERRIDE, 2, 4, 2)));
    }
    if (block.flag(CAMMOD_OVERRIDE_DOF_OFF)) {
        camera.set(camera.dofEnabled, false);
    }
    // The switch is read at time 0 and not at t, so animating it has no effect; the distance
    // itself is read at t and at the sample times.
    if (block.flag(CAMMOD_USE_OVERRIDE_FOCUS, 0)) {
        // The static value is the one at t. With no sample times it stands alone; otherwise one
        // sample per camera sample time is added, which keeps the focus in step with the sampled
        // transform.
        AnimatedType<f32> focus(block.number(CAMMOD_OVERRIDE_FOCUS_DISTANCE));
        for (const TimeValue sampleTime : sampleTimes) {
            focus.samples().push(block.number(CAMMOD_OVERRIDE_FOCUS_DISTANCE, sampleTime));
        }
        camera.set(camera.focusDistance, std::move(focus));
    }
    // Tests the type as it is after the override above. When the test or the flag fails, VR values
    // set earlier, for example by a stereo rig, are kept.
    if (IRenderingCore::supportsVr(i32(camera.get(camera.type))) && block.flag(CAMMOD_VR_ENABLE)) {
        camera.set(camera.vrEnabled, true);
        camera.set(camera.vrEyeSeparation, block.number(CAMMOD_VR_EYE_SEPARATION));
        camera.set(camera.vrFrontOffset, block.number(CAMMOD_VR_FRONT_OFFSET));
        // Source 0 leaves this value: the eyes look in parallel and meet at infinity.
        f32 convergence = std::numeric_limits<f32>::infinity();
        switch (block.choice(CAMMOD_VR_CONVERGENCE_SOURCE, 0, 2, 0)) {
        case 0:
            break;
        case 1:
            convergence = block.number(CAMMOD_VR_CONVERGENCE_DISTANCE);
            break;
        case 2:
            // Takes the focus distance as it stands now, with the override above included, and
            // reduces its samples to one number because the convergence distance isn't sampled.
            convergence = midShutterFocus(camera.get(camera.focusDistance));
            break;
        default:
            TULMAR_STOP();
        }
        camera.set(camera.vrConvergenceDistance, convergence);
    }
    if (block.flag(CAMMOD_OVERRIDE_VIGNETTE)) {
        setOverride(settings, 349, Property(block.number(CAMMOD_VIGNETTE_INTENSITY)));
    }
    if (block.flag(CAMMOD_BLOOM_GLARE_OVERRIDE)) {
        setOverride(settings, 368, Property(block.flag(CAMMOD_BLOOM_GLARE_ENABLED)));
        // A stored count outside 1 to 8 is replaced by 3, not clamped to the nearer end.
        setOverride(settings, 355, Property(block.choice(CAMMOD_GLARE_STREAK_COUNT, 1, 8, 3)));
        overrideFloats(BLOOM_GLARE_ROWS, block, settings);
    }
    if (block.flag(CAMMOD_OVERRIDE_SHARPENING)) {
        overrideFloats(SHARPENING_ROWS, block, settings);
        setOverride(settings, 383, Property(block.flag(CAMMOD_SHARPENING_BLURRING_ENABLE)));
    }
}

f32 midShutterFocus(const AnimatedType<f32>& focus) {
    const i32 count = focus.sampleCount();
    if (count < 2) {
        return focus.staticValue();
    }
    // The middle position among the samples. Three samples give k = 1 and no blend, so samples[1]
    // is returned; four give k = 1.5, so samples[1] and samples[2] count half each. A blend other
    // than 0 needs an even count, hence i + 1 stays in range.
    const f32 k = f32(count - 1) * 0.5f;
    const i32 i = i32(k);
    const f32 blend = k - f32(i);
    const Stack<f32>& samples = focus.samples();
    return blend == 0.f ? samples[i] : (1.f - blend) * samples[i] + blend * samples[i + 1];
}

Optional<f32> cameraModifierShutterSpeed(INode* node, const TimeValue t) {
    // The same modifier the camera export reads: the first enabled one from the top of the stack.
    const Stack<Modifier*> modifiers = findModifiers(node, VANTOR_CAMERA_MOD_CLASS_ID);
    // Either an empty list or a failed cast ends in NONE, which tells the caller that no modifier
    // supplies a speed.
    CameraMod* const modifier = modifiers.empty() ? nullptr : pluginClassCast<CameraMod>(modifiers[0]);
    IParamBlock2* const pb = modifier != nullptr ? modifier->GetParamBlock(0) : nullptr;
    if (pb == nullptr) {
        return NONE;
    }
    const f32 speed = pb->GetFloat(CAMMOD_SHUTTER_SPEED, t);
    // A speed outside the parameter's range (a zero among them) reads as its default.
    const ParamDef& def = pb->GetParamDef(CAMMOD_SHUTTER_SPEED);
    // The range is compared only when the definition declares one; without that flag its limits
    // say nothing and the speed is returned as stored.
    if ((def.flags & P_HAS_RANGE) != 0 && (speed < def.range_low.f || speed > def.range_high.f)) {
        return def.def.f;
    }
    return speed;
}

} // namespace Tulmar::Vantor
