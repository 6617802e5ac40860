/*
 * Brings a camera from an older scene up to the current meaning of its parameters once loading is
 * done. It first lets the camera finish its own loading and find its node, then compares the
 * block's saved version with the version of each step and rewrites the values whose meaning
 * changed. The steps are independent, so an old block can go through several of them. The icon is
 * rebuilt last, from the upgraded values, also when there is no version to go by.
 */
#include "VantorMaxUtils/Camera/CameraPostLoad.h"

#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/Camera/Camera.h"

#include "maxsdk/ParamBlockPostLoadInfo.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Block versions that mark the upgrade steps.
constexpr int FIRST_TILT_SHIFT_VERSION = 68454;
constexpr int LAST_TILT_SHIFT_VERSION = 68455;
// Equal to the next number but compared differently: a block of exactly 68457 keeps its anisotropy
// and still has its shutter offset converted.
constexpr int ANISOTROPY_VERSION = 68457;
constexpr int SHUTTER_OFFSET_VERSION = 68457;
constexpr int TINT_GAMMA_VERSION = 68458;
constexpr float TILT_SHIFT_EPSILON = 0.0001f;

// A value that never changes is valid FOREVER, so a shorter validity at time 0 means animation.
// Booleans need the integer overload of GetValue.
bool isAnimated(IParamBlock2& block, const ParamID id) {
    Interval valid = FOREVER;
    float value = 0.f;
    int intValue = 0;
    if (block.GetDesc()->GetParamDef(id).type == TYPE_BOOL) {
        block.GetValue(id, 0, intValue, valid);
    } else {
        block.GetValue(id, 0, value, valid);
    }
    return !(valid == FOREVER);
}

/// Whether a scene of the first tilt-and-shift versions used tilt or shift, which then keeps its old behaviour.
bool usedLegacyTiltShift(IParamBlock2& block) {
    if (block.GetInt(CAM_AUTO_VERTICAL_TILT, 0) != 0 || isAnimated(block, CAM_AUTO_VERTICAL_TILT)) {
        return true;
    }
    for (const ParamID id : {CAM_VERTICAL_TILT, CAM_VERTICAL_SHIFT, CAM_HORIZONTAL_TILT, CAM_HORIZONTAL_SHIFT}) {
        if (std::abs(block.GetFloat(id, 0)) > TILT_SHIFT_EPSILON || isAnimated(block, id)) {
            return true;
        }
    }
    return false;
}

} // namespace

void CameraPostLoad::proc(ILoad*) {
    mCamera.loaded();
    mCamera.linkNode();
    IParamBlock2* const block = mCamera.GetParamBlock(0);
    auto* const info = block != nullptr
                           ? static_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID))
                           : nullptr;
    if (info != nullptr) {
        const int version = info->GetVersion();
        if (version == FIRST_TILT_SHIFT_VERSION || version == LAST_TILT_SHIFT_VERSION) {
            const int legacy = usedLegacyTiltShift(*block) ? 1 : 0;
            // Both are set together, so the old controls show exactly when the old calculation is
            // in use.
            block->SetValue(CAM_SHOW_LEGACY_UI, 0, legacy);
            block->SetValue(CAM_USE_LEGACY_TILT_SHIFT, 0, legacy);
        }
        if (version < ANISOTROPY_VERSION) {
            block->SetValue(CAM_BOKEH_ANISOTROPY, 0, 0.f);
        }
        if (version <= SHUTTER_OFFSET_VERSION) {
            // Maps the old range 0 to 1 onto -1 to 1: 0.5 becomes 0 and 1 stays 1. Running it
            // twice would shift the value, so the version test must hold it to old blocks.
            block->SetValue(CAM_SHUTTER_OFFSET, 0, 2.f * block->GetFloat(CAM_SHUTTER_OFFSET, 0) - 1.f);
        }
        // Old tints were stored as displayed; raising them to the display gamma makes them linear.
        // With a gamma of 2.2, 0.5 becomes about 0.218.
        if (version <= TINT_GAMMA_VERSION) {
            const float gamma = displayGamma();
            const Color tint = block->GetColor(CAM_COLOR_TINT, 0);
            block->SetValue(CAM_COLOR_TINT, 0,
                            Color(std::pow(tint.r, gamma), std::pow(tint.g, gamma), std::pow(tint.b, gamma)));
        }
    }
    mCamera.rebuildIcon(GetCOREInterface()->GetTime());
}

} // namespace Tulmar::Vantor
