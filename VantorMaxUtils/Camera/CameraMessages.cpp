// Which message a change of the camera's block sends: the renderer re-exports the camera only for a camera change.

#include "VantorMaxUtils/Camera/Camera.h"

#include "tulmar/core/Optional.h"

namespace Tulmar::Vantor {

namespace {

// With camera or geometry motion blur on, a change of one of these gets the shutter message;
// changeMessage asks this before the other lists.
bool isShutterParam(const ParamID id) {
    return id == CAM_SHUTTER_PARAM || id == CAM_SHUTTER_SPEED || id == CAM_SHUTTER_ANGLE || id == CAM_MBLUR_DURATION;
}

// The range takes in every id from CAM_OVERRIDE_TONE_MAPPING to CAM_BLURRING_RADIUS, so a
// parameter numbered between them counts as post-processing.
bool isPostprocessParam(const ParamID id) {
    return id == CAM_ISO || id == CAM_SHUTTER_SPEED || id == CAM_SHUTTER_ANGLE || id == CAM_MBLUR_DURATION ||
           id == CAM_SIMPLE_EXPOSURE || id == CAM_EXPOSURE_SOURCE ||
           (id >= CAM_OVERRIDE_TONE_MAPPING && id <= CAM_BLURRING_RADIUS) || id == CAM_BLOOM_GLARE_SIZE ||
           id == CAM_GREEN_MAGENTA_TINT;
}

bool isDisplayOnlyParam(const ParamID id) {
    return id == CAM_TARGETED || id == CAM_SHOW_CONE || id == CAM_SHOW_HORIZON_LINE || id == CAM_SHOW_ENVIRO_RANGES ||
           id == CAM_SHUTTER_PARAM || id == CAM_ICON_SIZE;
}

/// The message of a change of `id`; none for a parameter that only the viewports show.
Optional<RefMessage> changeMessage(IParamBlock2& block, const ParamID id) {
    const bool motionBlur = block.GetInt(CAM_ENABLE_CAMERA_MB, 0) != 0 || block.GetInt(CAM_ENABLE_GEOMETRY_MB, 0) != 0;
    // Must come first: shutter speed, angle and blur duration are also in the post-processing
    // list. CAM_SHUTTER_PARAM without motion blur falls through to the display-only list and sends
    // nothing.
    if (isShutterParam(id) && motionBlur) {
        return REFMSG_CAMERA_SHUTTER_OR_VISIBILITY_CHANGED;
    }
    // Without depth of field the f-stop goes with the post-processing values; with it on, the
    // change falls through to REFMSG_CAMERA_CHANGED.
    if ((id == CAM_F_STOP && block.GetInt(CAM_ENABLE_DOF, 0) == 0) || isPostprocessParam(id)) {
        return REFMSG_CAMERA_POSTPROCESS_CHANGED;
    }
    if (isDisplayOnlyParam(id)) {
        return NONE;
    }
    return REFMSG_CAMERA_CHANGED;
}

} // namespace

RefResult Camera::NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId,
                                   const RefMessage message, BOOL) {
    if (message != REFMSG_CHANGE || target != pblock || pblock == nullptr) {
        return REF_SUCCEED;
    }
    const ParamID id = pblock->LastNotifyParamID();
    // A negative id names no parameter, so there is nothing to choose a message by.
    if (id < 0) {
        return REF_SUCCEED;
    }
    if (const Optional<RefMessage> change = changeMessage(*pblock, id)) {
        NotifyDependents(changeInt, partId, *change, NOTIFY_ALL, TRUE);
    }
    return REF_SUCCEED;
}

} // namespace Tulmar::Vantor
