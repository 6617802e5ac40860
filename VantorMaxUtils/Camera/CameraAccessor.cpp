/*
 * Brings the rest of a camera in line when one of its block's parameters is set. Set finds the
 * camera and its block from the owner, then acts by parameter ID: it passes targeting on to the
 * camera, writes dependent parameters back to the block, rebuilds the icon or refreshes the
 * rollouts. Writing back can enter Set again, so the linked lens and shutter groups run under
 * mLinking, which the one accessor holds for all cameras. A parameter gets here only if ACCESSED
 * in CameraClassDesc.cpp names it, so a new case needs an entry there too.
 */
#include "VantorMaxUtils/Camera/CameraAccessor.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraRollouts.h"

#include "VantorMaxUtils/Common/ScopeExit.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr float TWO_PI = 6.28318531f;
constexpr float RADIANS_TO_DEGREES = 57.295776f;

/// The least gap kept between the near and far distance of a range pair.
float rangeGap(const float value) {
    // A ten-thousandth of the value, but at least 0.0001 so that the gap does not vanish near
    // zero: 10000 gives 1, 0 gives 0.0001.
    return std::max(0.0001f, 0.0001f * value);
}

/// Keeps `nearId` below `farId` after `changed` (one of them) was set to `value`.
void keepRangeOrder(IParamBlock2& block, const ParamID changed, const ParamID nearId, const ParamID farId,
                    const float value, const TimeValue t, const bool refreshUi) {
    bool adjusted = false;
    if (changed == nearId && block.GetFloat(farId, t) <= value) {
        block.SetValue(farId, t, value + rangeGap(value));
        adjusted = true;
    } else if (changed == farId && block.GetFloat(nearId, t) > value - rangeGap(value)) {
        // With far at its declared minimum of 0.0001 the gap is 0.0001 as well, so near lands on 0
        // and not below it.
        block.SetValue(nearId, t, value - rangeGap(value));
        adjusted = true;
    }
    if (adjusted && refreshUi) {
        block.GetDesc()->InvalidateUI();
    }
}

} // namespace

CameraAccessor& cameraAccessor() {
    static CameraAccessor accessor;
    return accessor;
}

void CameraAccessor::Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) {
    auto* const camera = dynamic_cast<Camera*>(owner);
    IParamBlock2* const block = camera != nullptr ? camera->GetParamBlock(0) : nullptr;
    if (block == nullptr) {
        return;
    }
    const auto refreshUi = [&] { block->GetDesc()->InvalidateUI(); };
    const auto link = [&](auto&& sets) {
        if (mLinking) {
            return;
        }
        mLinking = true;
        // Clears the flag on every way out; left set, it would stop the linked updates of all
        // cameras.
        const ScopeExit done([this] { mLinking = false; });
        sets();
        refreshUi();
    };
    const float fps = float(GetFrameRate());
    switch (id) {
    case CAM_TARGETED:
        if (!camera->isLoading()) {
            camera->setTargeted(CAM_TARGET_DISTANCE, value.i != 0);
        }
        break;
    case CAM_TARGET_DISTANCE:
        if (!camera->isLoading()) {
            // Keeps what the camera does to its target out of the undo record; the guard pairs
            // this Suspend with its Resume.
            theHold.Suspend();
            const ScopeExit resume([] { theHold.Resume(); });
            camera->setTargetDistance(value.f, t);
        }
        break;
    case CAM_ENVIRO_NEAR:
    case CAM_ENVIRO_FAR:
        keepRangeOrder(*block, id, CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR, value.f, t, true);
        break;
    case CAM_CLIPPING_NEAR:
    case CAM_CLIPPING_FAR:
        keepRangeOrder(*block, id, CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR, value.f, t, id == CAM_CLIPPING_FAR);
        break;
    case CAM_FOV:
        link([&] { block->SetValue(CAM_FOCAL_LENGTH, t, focalLengthOf(value.f, block->GetFloat(CAM_SENSOR_WIDTH, t))); });
        break;
    case CAM_FOCAL_LENGTH:
        link([&] { block->SetValue(CAM_FOV, t, fovOf(value.f, block->GetFloat(CAM_SENSOR_WIDTH, t))); });
        break;
    case CAM_SENSOR_WIDTH:
        link([&] {
            // The quantity the user chose as source stays fixed. Going from 36 to 24 mm at 43.4558
            // mm and 45 degrees, source 1 keeps the focal length and narrows the view to about
            // 30.9 degrees; otherwise the angle stays and the focal length drops to about 28.97
            // mm.
            if (block->GetInt(CAM_FOV_SOURCE, t) == 1) {
                block->SetValue(CAM_FOV, t, fovOf(block->GetFloat(CAM_FOCAL_LENGTH, t), value.f));
            } else {
                block->SetValue(CAM_FOCAL_LENGTH, t, focalLengthOf(block->GetFloat(CAM_FOV, t), value.f));
            }
        });
        break;
    case CAM_SHUTTER_SPEED:
        link([&] {
            // Speed is in 1/seconds, duration in frames and the angle in radians per frame: at 25
            // fps, speed 50 gives 0.5 frames and pi.
            block->SetValue(CAM_MBLUR_DURATION, t, fps / value.f);
            block->SetValue(CAM_SHUTTER_ANGLE, t, TWO_PI * fps / value.f);
        });
        break;
    case CAM_SHUTTER_ANGLE:
        link([&] {
            const float open = value.f / (TWO_PI * fps);
            block->SetValue(CAM_SHUTTER_SPEED, t, 1.f / open);
            block->SetValue(CAM_MBLUR_DURATION, t, open * fps);
        });
        break;
    case CAM_MBLUR_DURATION:
        link([&] {
            block->SetValue(CAM_SHUTTER_SPEED, t, fps / value.f);
            block->SetValue(CAM_SHUTTER_ANGLE, t, TWO_PI * value.f);
        });
        break;
    case CAM_FOV_SOURCE:
    case CAM_SHUTTER_PARAM:
    case CAM_ENABLE_CAMERA_MB:
    case CAM_ENABLE_GEOMETRY_MB:
    case CAM_ENABLE_DOF:
    case CAM_EXPOSURE_SOURCE:
        refreshUi();
        break;
    case CAM_LUT_FILENAME:
        lutFileChanged();
        refreshUi();
        break;
    case CAM_PROJECTION:
        camera->buildIcon(value.i);
        refreshUi();
        break;
    case CAM_OVERRIDE_VISIBILITY:
    case CAM_EXCLUDE_LIST:
    case CAM_EXCLUDE_LIST_INCLUDE_MOD:
        block->NotifyDependents(FOREVER, PART_ALL, REFMSG_CAMERA_SHUTTER_OR_VISIBILITY_CHANGED);
        break;
    case CAM_FISHEYE_PROJECTION: {
        const float limit = camera->getMaxFisheyeFov(value.i);
        ParamDef& fov = block->GetDesc()->GetParamDef(CAM_FISHEYE_FOV);
        // The declared range is in degrees although the stored angle is in radians, so a limit of
        // pi becomes 180 here but is compared unconverted below.
        fov.range_high.f = limit * RADIANS_TO_DEGREES;
        showFisheyeFovRange(*block, fov.range_low.f, fov.range_high.f);
        if (block->GetFloat(CAM_FISHEYE_FOV, t) > limit) {
            block->SetValue(CAM_FISHEYE_FOV, t, limit);
        }
        break;
    }
    default:
        break;
    }
}

void CameraAccessor::TabChanged(tab_changes, Tab<PB2Value>*, ReferenceMaker* owner, const ParamID id, int, int) {
    auto* const camera = dynamic_cast<Camera*>(owner);
    if (camera != nullptr && id == CAM_EXCLUDE_LIST && camera->GetParamBlock(0) != nullptr) {
        camera->GetParamBlock(0)->NotifyDependents(FOREVER, PART_ALL, REFMSG_CAMERA_SHUTTER_OR_VISIBILITY_CHANGED);
    }
}

// Half the film width over the tangent of half the angle: 45 degrees on 36 mm gives 18 / 0.4142,
// about 43.456.
float focalLengthOf(const float fov, const float sensorWidth) {
    return 0.5f / std::tan(fov / 2.f) * sensorWidth;
}

float fovOf(const float focalLength, const float sensorWidth) {
    return 2.f * std::atan(0.5f / focalLength * sensorWidth);
}

} // namespace Tulmar::Vantor
