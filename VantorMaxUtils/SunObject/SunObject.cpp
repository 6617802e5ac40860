/*
 * Implements the sun light's scene side: loading and upgrading its parameter block, the colour and
 * intensity that viewports see, and the data the render core receives. Values are read from the
 * block when they are asked for, and the direction comes from the node's Z axis. GetRGBColor and
 * makeSunData branch on the same colour mode, but the first returns a normalised, gamma-encoded
 * display colour without intensity, while the second returns linear multipliers with intensity.
 * The realistic display colour relies on a normaliser cached for the whole process.
 */
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "VantorMaxShared/LaterByHandle.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/Light/LightUnits.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"

#include "tintlib/SkyMap.h"
#include "tulmar/core/Exception.h"
#include "tulmar/math/FastMath.h"

#include "maxsdk/ParamBlockPostLoadInfo.h"

#include <algorithm>
#include <atomic>

namespace Tulmar::Vantor {

namespace {

Dir toDir(const Point3& p) {
    return Dir(p.x, p.y, p.z);
}

/// The normalised local Z axis of `node` at t.
Point3 sunDirection(INode* node, const TimeValue t) {
    // The rows of a 3ds Max matrix are the local axes, so row 2 is Z. Normalising removes the
    // node's scale: a scale of 3 turns (0, 0, 3) back into (0, 0, 1).
    return Normalize(node->GetObjectTM(t).GetRow(2));
}

// Multiplies channel by channel, which is how a tint acts on a colour.
Point3 times(const Point3& a, const Color& b) {
    return Point3(a.x * b.r, a.y * b.g, a.z * b.b);
}

// Cache for realisticLuminanceNormaliser; 0 means that it has not been computed yet.
std::atomic<float> zenithNormaliser{0.f};

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

/// `v` rotated by `angle` about the unit axis `axis`.
Point3 rotated(const Point3& v, const Point3& axis, const float angle) {
    // Rodrigues' rotation formula. It keeps the length of `v` only while `axis` has length 1, so
    // callers must normalise the axis.
    return v * std::cos(angle) + CrossProd(axis, v) * std::sin(angle) +
           axis * (DotProd(axis, v) * (1.f - std::cos(angle)));
}

/// The loader deletes it after it ran.
class SunPostLoad : public PostLoadCallback {
public:
    explicit SunPostLoad(SunObject& sun)
        : sun(sun) {}
    void proc(ILoad*) override { sun.upgradeLoadedBlock(); }

private:
    // Held by reference, so the sun must still exist when the loader runs the callback.
    SunObject& sun;
};

} // namespace

SunObject::SunObject(ClassDesc2* desc)
    : LightTemplate(desc)
    , TargetableObject(this) {
    targetColor = {1.f, 1.f, 0.f};
    flags = TARGETABLE_MOVES_NODE;
    // The system keeps the raw `this` pointer, so the destructor has to unregister with the same
    // function, pointer and code; otherwise a later node creation would call into a deleted sun.
    RegisterNotification(nodeAdded, this, NOTIFY_NODE_CREATED);
}

SunObject::~SunObject() {
    UnRegisterNotification(nodeAdded, this, NOTIFY_NODE_CREATED);
}

void SunObject::nodeAdded(void* param, NotifyInfo* info) {
    auto* const sun = static_cast<SunObject*>(param);
    auto* const node = static_cast<INode*>(info->callParam);
    // The notification arrives for every node created in the scene, so each sun has to pick out
    // the nodes that refer to it directly.
    if (node == nullptr || node->GetObjectRef() != sun) {
        return;
    }
    // The node may still be changing (a merge, a clone, a script setting it up): the target follows once it is done.
    laterByHandle<SunObject>(*sun, [](SunObject& alive) {
        // Time and parameters are read only now, not when the node arrived, because the block may
        // have changed or gone in between.
        const TimeValue now = GetCOREInterface()->GetTime();
        if (alive.pblock == nullptr || alive.pblock->GetInt(SUN_TARGETED, now) == 0) {
            return;
        }
        alive.setTargetedRecorded(SUN_TARGET_DISTANCE, true);
        GetCOREInterface()->RedrawViews(now);
    });
}

float SunObject::GetTDist(const TimeValue t, Interval&) {
    const Stack<INode*> nodes = nodesOfBaseObject(this);
    return targetDistance(nodes.empty() ? nullptr : nodes[0], t);
}

// The sun's own interface is tried first, then the viewport display interface, and the base class
// answers for all other IDs.
BaseInterface* SunObject::GetInterface(const Interface_ID id) {
    if (id == SCORCH_SUN_INTERFACE_ID) {
        return static_cast<IScorchSunInterface*>(this);
    }
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return LightTemplate::GetInterface(id);
}

float* SunObject::getSunLight(const TimeValue t, INode* node, Matrix3& tm, Point3& color, float& size) {
    tm = node->GetObjectTM(t);
    color = GetRGBColor(t) * realisticLuminanceNormaliser();
    size = pblock->GetFloat(SUN_SIZE_MULTIPLIER, t);
    // The returned pointer refers to the caller's own `size` variable and is valid only as long as
    // that variable is.
    return &size;
}

CreateMouseCallBack* SunObject::GetCreateMouseCallBack() {
    // One callback serves all suns, so it is bound anew on each request and works for the sun that
    // asked last.
    static SunCreateCallback callback;
    callback.bind(this);
    return &callback;
}

IOResult SunObject::Load(ILoad* iload) {
    // The upgrade reads parameters and nodes that may not be loaded yet at this point, so it is
    // put off until the whole scene is in. It is registered before any chunk is read.
    iload->RegisterPostLoadCallback(new SunPostLoad(*this));
    IOResult result = IO_OK;
    while (iload->OpenChunk() == IO_OK) {
        // Chunks with another ID are opened and closed unread, which skips their contents. The
        // chunk is closed before an error is returned, so the stream stays balanced.
        if (iload->CurChunkID() == PLUGIN_TEMPLATE_MTLBASE_CHUNK) {
            result = ReferenceMaker::Load(iload);
        }
        iload->CloseChunk();
        if (result != IO_OK) {
            return result;
        }
    }
    return IO_OK;
}

void SunObject::upgradeLoadedBlock() {
    auto* const info = pblock != nullptr
                           ? static_cast<IParamBlock2PostLoadInfo*>(pblock->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID))
                           : nullptr;
    if (info == nullptr) {
        return;
    }
    // Versions 1003 to 1103 need no change. A block of version 1000 skips the angle conversion but
    // takes the remaining steps, one of version 1001 starts at the "Targeted" step, and one of
    // version 1002 only gets the legacy colour flags. A number above 1103 is treated like one
    // below 1000.
    const int version = info->GetVersion();
    if (version >= 1003 && version <= 1103) {
        return;
    }
    // Each older version runs its own step and every later one.
    const bool beforeAngles = version < 1000 || version > 1103;
    // These blocks hold the angles in degrees, for example 90, which becomes about 1.5708. This
    // has to come before rotateNodesFromAngles, which passes the stored values straight to sine
    // and cosine.
    if (beforeAngles) {
        for (const ParamID angle : {SUN_REMOVED_ZENITH_ANGLE, SUN_REMOVED_AZIMUTH}) {
            pblock->SetValue(angle, 0, pblock->GetFloat(angle, 0) * DEGREES_TO_RADIANS);
        }
    }
    if ((beforeAngles || version == 1000) && pblock->GetInt(SUN_REMOVED_TARGETED, 0) != 0) {
        pblock->SetValue(SUN_TARGET_DISTANCE, 0, pblock->GetFloat(SUN_REMOVED_DISTANCE, 0));
        rotateNodesFromAngles();
    }
    // Whether the sun counts as targeted is taken from the scene itself: the first node either has
    // a target or not. Without nodes the stored value stays.
    if (beforeAngles || version <= 1001) {
        Stack<INode*> nodes = nodesOfBaseObject(this);
        if (nodes.size() > 0) {
            pblock->SetValue(SUN_TARGETED, 0, nodes[0]->GetTarget() != nullptr ? 1 : 0);
        }
    }
    // Scenes from before the current realistic colour keep the old one.
    pblock->SetValue(SUN_LEGACY_MODE, 0, 1);
    // The mode flag set above lets the dialog offer the choice, while this one is the choice
    // itself, which makeSunData hands to the render core.
    pblock->SetValue(SUN_LEGACY_COLOR, 0, 1);
}

void SunObject::rotateNodesFromAngles() {
    const Interval range = GetCOREInterface()->GetAnimRange();
    // With animation on, SetNodeTM at t records a key for that frame instead of moving the node
    // for all times. The user's animate state is put back at the end.
    const BOOL wasAnimating = Animating();
    AnimateOn();
    for (INode* node : nodesOfBaseObject(this)) {
        for (TimeValue t = range.Start(); t <= range.End(); t += GetTicksPerFrame()) {
            const float theta = pblock->GetFloat(SUN_REMOVED_ZENITH_ANGLE, t);
            const float phi = pblock->GetFloat(SUN_REMOVED_AZIMUTH, t);
            // Spherical to Cartesian: theta is measured from the Z axis and phi from X within the
            // ground plane. Theta 90 degrees and phi 0 give (1, 0, 0).
            const Point3 d(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta));
            Matrix3 tm;
            // Near the zenith the axis below shrinks towards zero length and could not be
            // normalised, so no rotation is computed there.
            if (std::cos(theta) < 0.999999f) {
                // The axis is perpendicular to both Z and `d`, so turning about it by the zenith
                // angle carries Z onto `d`. For d = (1, 0, 0) the axis is (0, 1, 0), the angle is
                // 90 degrees, and row 2 becomes (1, 0, 0).
                const Point3 axis = Normalize(Point3(-d.y, d.x, 0.f));
                const float angle = std::acos(std::min(1.f, std::cos(theta)));
                for (int row = 0; row < 3; ++row) {
                    Point3 unit(0.f, 0.f, 0.f);
                    unit[row] = 1.f;
                    tm.SetRow(row, rotated(unit, axis, angle));
                }
            }
            tm.SetTrans(node->GetNodeTM(GetCOREInterface()->GetTime()).GetTrans());
            node->SetNodeTM(t, tm);
        }
    }
    if (!wasAnimating) {
        AnimateOff();
    }
}

SunColorMode SunObject::colorMode(const TimeValue t) const {
    const int mode = pblock->GetInt(SUN_COLOR_MODE, t);
    // A stored value outside 0 to 2, such as 7, falls back to the realistic mode, so the switches
    // over the result do not meet an unknown number.
    return mode >= 0 && mode <= 2 ? SunColorMode(mode) : SunColorMode::REALISTIC;
}

float SunObject::realisticLuminanceNormaliser() {
    // Relaxed order is enough because the float itself is the only data shared. Threads that see 0
    // at the same time each compute the value and store it.
    const float cached = zenithNormaliser.load(std::memory_order_relaxed);
    if (cached != 0.f) {
        return cached;
    }
    Sun sun;
    sun.set(sun.dirToSun, Dir(0.f, 0.f, 1.f));
    const Rgb luminance = SkyMap::getAverageSunLuminance(sun, 1000);
    // The mean of the three channels: a luminance of (3, 6, 9) gives 6. Dividing by one number
    // instead of per channel keeps the sun's hue.
    const float value = luminance.r * 0.33333334f + luminance.g * 0.33333334f + luminance.b * 0.33333334f;
    zenithNormaliser.store(value, std::memory_order_relaxed);
    return value;
}

// Works in linear colour up to the last step: pick the colour by mode, apply the bake tint, then
// encode for the display. Intensity is left out, as GetIntensity reports it separately.
Point3 SunObject::GetRGBColor(const TimeValue t, Interval&) {
    Point3 color;
    switch (colorMode(t)) {
    case SunColorMode::DIRECT:
        color = Point3(pblock->GetColor(SUN_COLOR_DIRECT, t));
        break;
    case SunColorMode::KELVIN: {
        const Point3 rgb = blackbodyRgb(pblock->GetFloat(SUN_BLACKBODY_TEMP, t));
        // A black-body colour can have negative channels outside the display's gamut, and a
        // negative base has no real fractional power, so they are cut to 0 before the gamma step.
        color = Point3(std::max(rgb.x, 0.f), std::max(rgb.y, 0.f), std::max(rgb.z, 0.f));
        break;
    }
    case SunColorMode::REALISTIC: {
        Sun sun;
        sun.set(sun.colorMode, Sun::ColorMode::REALISTIC);
        Stack<INode*> nodes = nodesOfBaseObject(this);
        // A sun without a node has no direction yet and is coloured as if it stood at the zenith.
        sun.set(sun.dirToSun, nodes.size() > 0 ? toDir(sunDirection(nodes[0], t)) : Dir(0.f, 0.f, 1.f));
        const Rgb luminance = SkyMap::getAverageSunLuminance(sun, 50);
        const float normaliser = realisticLuminanceNormaliser();
        color = Point3(std::max(luminance.r / normaliser, 0.f), std::max(luminance.g / normaliser, 0.f),
                       std::max(luminance.b / normaliser, 0.f));
        break;
    }
    default:
        TULMAR_STOP();
    }
    if (pblock->GetInt(SUN_LIGHTMIX_BAKE_ON, t) != 0) {
        color = times(color, pblock->GetColor(SUN_LIGHTMIX_BAKE_COLOR, t));
    }
    // Encoding comes after the tint because the multiplication is meant for linear values. With a
    // display gamma of 2.2, a linear 0.5 becomes about 0.73.
    const float exponent = 1.f / displayGamma();
    return Point3(powApprox(color.x, exponent), powApprox(color.y, exponent), powApprox(color.z, exponent));
}

// Fills the render core's sun from the block and the node. Colour, intensity and bake tint all end
// up in one linear multiplier, without the display gamma of GetRGBColor.
Optional<Sun> SunObject::makeSunData(INode* node, const TimeValue t, const float turbidity) {
    if (pblock->GetInt(SUN_ON, t) == 0) {
        return {};
    }
    Optional<Sun> result;
    result.emplace();
    Sun& sun = *result;
    sun.set(sun.dirUp, Dir(0.f, 0.f, 1.f));
    sun.set(sun.dirToSun, toDir(sunDirection(node, t)));
    const float i = GetIntensity(t);
    sun.set(sun.visibleDirect, pblock->GetInt(SUN_VISIBLE_DIRECTLY, t) != 0);
    sun.set(sun.visibleReflect, pblock->GetInt(SUN_VISIBLE_REFL, t) != 0);
    sun.set(sun.visibleRefract, pblock->GetInt(SUN_VISIBLE_REFR, t) != 0);
    sun.set(sun.generatesCaustics, pblock->GetInt(SUN_VISIBLE_CAUSTICS, t) != 0);
    sun.set(sun.sizeMultiplier, pblock->GetFloat(SUN_SIZE_MULTIPLIER, t));
    sun.set(sun.turbidity, turbidity);
    Point3 multiplier;
    switch (colorMode(t)) {
    case SunColorMode::DIRECT:
        sun.set(sun.colorMode, Sun::ColorMode::CONSTANT_WHITE);
        // The core's sun is constant white here, so the multiplier carries the whole colour: (1,
        // 0.5, 0.25) at intensity 2 gives (2, 1, 0.5).
        multiplier = Point3(pblock->GetColor(SUN_COLOR_DIRECT, t)) * i;
        break;
    case SunColorMode::KELVIN:
        sun.set(sun.colorMode, Sun::ColorMode::CONSTANT_WHITE);
        multiplier = blackbodyRgb(pblock->GetFloat(SUN_BLACKBODY_TEMP, t)) * i;
        break;
    case SunColorMode::REALISTIC:
        sun.set(sun.colorMode,
                pblock->GetInt(SUN_TEXTURED, t) != 0 ? Sun::ColorMode::REALISTIC_TEXTURED : Sun::ColorMode::REALISTIC);
        // The core computes the colour itself in this mode, so the multiplier is grey and only
        // scales it.
        multiplier = Point3(i, i, i);
        sun.set(sun.legacyColor, pblock->GetInt(SUN_LEGACY_COLOR, t) != 0);
        break;
    default:
        TULMAR_STOP();
    }
    if (pblock->GetInt(SUN_LIGHTMIX_BAKE_ON, t) != 0) {
        multiplier = times(multiplier, pblock->GetColor(SUN_LIGHTMIX_BAKE_COLOR, t));
    }
    sun.set(sun.colorMultiplier, Rgb(multiplier.x, multiplier.y, multiplier.z));
    sun.set(sun.excluded, readNodeTabParam(pblock, SUN_EXCLUDE_LIST, SUN_EXCLUDE_INCLUDE_MODE));
    return result;
}

void SunObject::applyLightMix(const AColor& color, const float multiplier) {
    const TimeValue t = GetCOREInterface()->GetTime();
    pblock->SetValue(SUN_INTENSITY, t, pblock->GetFloat(SUN_INTENSITY, t) * multiplier);
    // A second bake composes with the first, as the intensity does.
    Color bake(color.r, color.g, color.b);
    // While the bake is off, the stored tint does not show, so the new one replaces it. While it
    // is on, the two multiply: (0.5, 1, 1) and then (0.5, 0.5, 1) give (0.25, 0.5, 1).
    if (pblock->GetInt(SUN_LIGHTMIX_BAKE_ON, t) != 0) {
        const Color previous = pblock->GetColor(SUN_LIGHTMIX_BAKE_COLOR, t);
        bake = Color(previous.r * bake.r, previous.g * bake.g, previous.b * bake.b);
    }
    pblock->SetValue(SUN_LIGHTMIX_BAKE_COLOR, t, bake);
    pblock->SetValue(SUN_LIGHTMIX_BAKE_ON, t, 1);
}

// Describes the sun to the viewport as a parallel light without attenuation. Colour and intensity
// are filled in separately, and the caller's interval is narrowed to the span in which the
// parameters hold.
RefResult SunObject::EvalLightState(const TimeValue t, Interval& valid, LightState* ls) {
    ls->type = DIRECT_LGT;
    ls->on = pblock->GetInt(SUN_ON, t);
    ls->color = Color(GetRGBColor(t));
    ls->intens = GetIntensity(t);
    ls->hotsize = GetHotspot(t);
    ls->fallsize = GetFallsize(t);
    ls->aspect = GetAspect(t);
    ls->affectSpecular = GetAffectSpecular();
    ls->affectDiffuse = TRUE;
    ls->shadow = TRUE;
    ls->useAtten = FALSE;
    ls->useNearAtten = FALSE;
    valid &= Validity(t);
    return REF_SUCCEED;
}

void SunObject::SetUseLight(const int onOff) {
    pblock->SetValue(SUN_ON, 0, onOff);
}

BOOL SunObject::GetUseLight() {
    return pblock->GetInt(SUN_ON, GetCOREInterface()->GetTime());
}

// Writes the direct colour only and leaves the mode alone, so in the Kelvin and realistic modes
// the new value is stored but does not show.
void SunObject::SetRGBColor(const TimeValue t, Point3& rgb) {
    pblock->SetValue(SUN_COLOR_DIRECT, t, rgb);
}

void SunObject::SetIntensity(const TimeValue t, const float f) {
    pblock->SetValue(SUN_INTENSITY, t, f);
}

float SunObject::GetIntensity(const TimeValue t, Interval&) {
    // A sun that is off reports 0 whatever intensity is stored, so switching it on again brings
    // the old value back.
    return pblock->GetInt(SUN_ON, t) != 0 ? pblock->GetFloat(SUN_INTENSITY, t) : 0.f;
}

GenLight* SunObject::NewLight(int) {
    // Starts from the descriptor alone; no parameter of this sun is copied.
    return new SunObject(descriptor);
}

BOOL SunObject::GetAffectSpecular() {
    // The viewport's specular switch follows the sun's visibility in reflections. The call passes
    // no time, so the current scene time is used.
    return pblock->GetInt(SUN_VISIBLE_REFL, GetCOREInterface()->GetTime());
}

} // namespace Tulmar::Vantor
