/*
 * Presents the camera's parameter block through 3ds Max's camera interface. The getters read the
 * block and narrow the caller's validity interval where one is given, and the setters write back
 * to it, so the block is the one place where these settings live. The field of view has two forms:
 * perspective stores an angle divided by a zoom factor, while orthographic stores a view size that
 * is converted to and from an angle using the target distance. Construction fills in values that
 * depend on the scene or the installation and registers for node creation, which the destructor
 * must undo.
 */
#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxUtils/Camera/CameraGizmo.h"
#include "VantorMaxUtils/Camera/CameraNode.h"
#include "VantorMaxUtils/Camera/CameraPostLoad.h"
#include "VantorMaxUtils/Common/ParamRows.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr USHORT CAMERA_REFERENCES_CHUNK = 4000;
// The limits are in radians. The perspective one stays about 0.001 below pi, where the tangent of
// the half angle would grow without bound, and the stereographic one is 359 degrees.
constexpr float MIN_FOV = 0.001f;
constexpr float MAX_PERSPECTIVE_FOV = 3.1405928f;
constexpr float MAX_STEREOGRAPHIC_FOV = 6.265732f;
constexpr float PI = 3.14159265358979f;
constexpr float EYE_SEPARATION_MM = 63.f;

// The numbers are the stored values of CAM_FISHEYE_PROJECTION, so they must not be renumbered.
enum FisheyeProjection : int { EQUIDISTANT = 0, EQUISOLID = 1, FISHEYE_ORTHOGRAPHIC = 2, STEREOGRAPHIC = 3 };

/// The first LUT file of the standard LUT folder; none without the folder or a file in it.
Optional<Io::Path> defaultLut() {
    const Optional<Io::Path> folder = Io::StandardPaths::lutBundle(0);
    if (!folder) {
        return NONE;
    }
    const Stack<Io::Path> files = Io::getFiles(*folder, {u"cube", u"3dl"}, 0);
    if (files.empty()) {
        return NONE;
    }
    return files[0];
}

// Maps 3ds Max's near and far selectors to block parameters. An unknown selector stops instead of
// silently touching the wrong distance; envParam works the same way.
ParamID clipParam(const int which) {
    switch (which) {
    case CAM_HITHER_CLIP:
        return CAM_CLIPPING_NEAR;
    case CAM_YON_CLIP:
        return CAM_CLIPPING_FAR;
    default:
        TULMAR_STOP();
    }
}

ParamID envParam(const int which) {
    switch (which) {
    case ENV_NEAR_RANGE:
        return CAM_ENVIRO_NEAR;
    case ENV_FAR_RANGE:
        return CAM_ENVIRO_FAR;
    default:
        TULMAR_STOP();
    }
}

} // namespace

// In a scene measured in centimetres the scale is 10, so 63 mm becomes 6.3 units.
float millimetresToSceneUnits(const float millimetres) {
    // GetMasterScale answers the millimetres in one scene unit.
    return float(millimetres / GetMasterScale(UNITS_MILLIMETERS));
}

Camera::Camera(ClassDesc2* desc)
    : PluginTemplate(desc)
    , TargetableObject(this) {
    targetColor = CAMERA_WIRE_COLOR;
    flags = 0;
    const TimeValue now = GetCOREInterface()->GetTime();
    rebuildIcon(now);
    // The separation is a physical length, so its number depends on the scene's unit and cannot be
    // a fixed default of the block.
    pblock->SetValue(CAM_VR_EYE_SEPARATION, 0, millimetresToSceneUnits(EYE_SEPARATION_MM));
    if (const Optional<Io::Path> lut = defaultLut()) {
        pblock->SetValue(CAM_LUT_FILENAME, now, lut->nativeStr().toWide().c_str());
    }
    mNodeWatcher = std::make_unique<CameraRefTarget>();
    // Registers this object's address, so the destructor has to unregister with the same function,
    // pointer and code; otherwise a later node creation would call into a deleted camera.
    RegisterNotification(nodeAdded, this, NOTIFY_NODE_CREATED);
}

Camera::~Camera() {
    UnRegisterNotification(nodeAdded, this, NOTIFY_NODE_CREATED);
}

float Camera::getPerspectiveFov(const TimeValue t) {
    // The zoom divides the angle itself, not its tangent: 1.0 radian at zoom 2 gives 0.5. The
    // clamp then keeps the result within the perspective limits.
    return std::clamp(pblock->GetFloat(CAM_FOV, t) / pblock->GetFloat(CAM_ZOOM_FACTOR, t), MIN_FOV,
                      MAX_PERSPECTIVE_FOV);
}

void Camera::setOrthoSizeFromFov(const TimeValue t, const float fov) {
    // The width seen at the target distance: 90 degrees at distance 100 gives 2 * 100 * tan(45°) =
    // 200. GetFOV reverses this, with 2 * atan(200 / 200) = 90 degrees.
    pblock->SetValue(CAM_ORTHO_VIEW_SIZE, t, 2.f * pblock->GetFloat(CAM_TARGET_DISTANCE, t) * std::tan(fov / 2.f));
}

float Camera::getMaxFisheyeFov() {
    return getMaxFisheyeFov(pblock->GetInt(CAM_FISHEYE_PROJECTION, 0));
}

float Camera::getMaxFisheyeFov(const int fisheyeProjection) {
    switch (fisheyeProjection) {
    case FISHEYE_ORTHOGRAPHIC:
        return PI;
    case STEREOGRAPHIC:
        return MAX_STEREOGRAPHIC_FOV;
    // Equidistant and equisolid projections, and unknown values, may cover the full circle.
    default:
        return 2.f * PI;
    }
}

IOResult Camera::Load(ILoad* iload) {
    // Set before any reading starts, and still set when this method returns.
    mLoading = true;
    iload->RegisterPostLoadCallback(new CameraPostLoad(*this));
    return loadChunk(iload, CAMERA_REFERENCES_CHUNK, [&] { return ReferenceMaker::Load(iload); });
}

int Camera::intParam(const ParamID id, const TimeValue t) {
    const ParamDef& def = pblock->GetDesc()->GetParamDef(id);
    const int value = pblock->GetInt(id, t);
    // Both ends of the range are allowed. For a range of 0 to 5 with default 0, a stored 9 is read
    // as 0, so callers can switch on the result without meeting an invalid number.
    return value < def.range_low.i || value > def.range_high.i ? def.def.i : value;
}

float Camera::floatParam(const ParamID id, const TimeValue t, Interval& valid) {
    float value = 0.f;
    // GetValue narrows the interval to the time the value holds, so the caller has to pass in an
    // initialised one and can chain several reads.
    pblock->GetValue(id, t, value, valid);
    return value;
}

void Camera::rebuildIcon(const TimeValue t) {
    buildIcon(intParam(CAM_PROJECTION, t));
}

void Camera::buildIcon(const int projection) {
    switch (CameraProjection(projection)) {
    case CameraProjection::SPHERICAL:
        buildCameraGizmoShape2(1.f, mIcon);
        break;
    case CameraProjection::CYLINDRICAL:
        buildCameraGizmoShape3(1.f, mIcon);
        break;
    case CameraProjection::CUBE_MAP:
        buildCameraGizmoShape4(1.f, mIcon);
        break;
    // Projections without a shape of their own, perspective and orthographic among them, share the
    // default icon.
    default:
        buildCameraGizmoDefault(1.f, mIcon);
        break;
    }
}

void Camera::SetOrtho(const BOOL on) {
    // Switching off selects perspective whatever projection was set before, so a spherical camera
    // does not stay spherical.
    pblock->SetValue(CAM_PROJECTION, 0, int(on ? CameraProjection::ORTHOGRAPHIC : CameraProjection::PERSPECTIVE));
}

BOOL Camera::IsOrtho() {
    return intParam(CAM_PROJECTION, GetCOREInterface()->GetTime()) == int(CameraProjection::ORTHOGRAPHIC);
}

void Camera::SetFOV(const TimeValue t, const float f) {
    if (IsOrtho()) {
        setOrthoSizeFromFov(t, f);
    } else {
        pblock->SetValue(CAM_FOV, t, f);
    }
}

float Camera::GetFOV(const TimeValue t, Interval& valid) {
    if (!IsOrtho()) {
        // These two results are dropped on purpose: the reads narrow the interval by both
        // parameters, which getPerspectiveFov does not do.
        floatParam(CAM_FOV, t, valid);
        floatParam(CAM_ZOOM_FACTOR, t, valid);
        return getPerspectiveFov(t);
    }
    const float size = floatParam(CAM_ORTHO_VIEW_SIZE, t, valid);
    const float distance = floatParam(CAM_TARGET_DISTANCE, t, valid);
    // The arctangent stays below a quarter turn for a positive distance, so the angle stays below
    // pi and needs just the lower limit.
    return std::max(MIN_FOV, 2.f * std::atan(size / (2.f * distance)));
}

void Camera::SetTDist(const TimeValue t, const float f) {
    pblock->SetValue(CAM_TARGET_DISTANCE, t, f);
}

float Camera::GetTDist(const TimeValue t, Interval& valid) {
    return floatParam(CAM_TARGET_DISTANCE, t, valid);
}

int Camera::GetManualClip() {
    // The interface passes no time here, so the current time of the animation is used, as in the
    // setter.
    return pblock->GetInt(CAM_ENABLE_CLIPPING, GetCOREInterface()->GetTime());
}

void Camera::SetManualClip(const int onOff) {
    pblock->SetValue(CAM_ENABLE_CLIPPING, GetCOREInterface()->GetTime(), onOff);
}

float Camera::GetClipDist(const TimeValue t, const int which, Interval& valid) {
    return floatParam(clipParam(which), t, valid);
}

void Camera::SetClipDist(const TimeValue t, const int which, const float value) {
    pblock->SetValue(clipParam(which), t, value);
}

float Camera::GetEnvRange(const TimeValue t, const int which, Interval& valid) {
    return floatParam(envParam(which), t, valid);
}

void Camera::SetEnvRange(const TimeValue t, const int which, const float value) {
    pblock->SetValue(envParam(which), t, value);
}

void Camera::SetEnvDisplay(const BOOL b, const int notify) {
    pblock->SetValue(CAM_SHOW_ENVIRO_RANGES, GetCOREInterface()->GetTime(), b ? 1 : 0);
    // The flag controls just this explicit message to dependents; the value is stored in either
    // case.
    if (notify) {
        NotifyDependents(FOREVER, PART_TOPO | PART_GEOM, REFMSG_CHANGE);
    }
}

BOOL Camera::GetEnvDisplay() {
    return pblock->GetInt(CAM_SHOW_ENVIRO_RANGES, GetCOREInterface()->GetTime());
}

} // namespace Tulmar::Vantor
