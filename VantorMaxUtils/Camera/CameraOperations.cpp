// What the camera answers 3ds Max beyond its block: its type, the cone state, the tilt and shift of its view, the
// target distance upkeep, cloning and creation by mouse.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraNode.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/BlockAsset.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"
#include "VantorMaxUtils/Common/ScopeExit.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Relative to the larger of the two distances, so it means the same in small and large scenes.
constexpr float TARGET_DISTANCE_TOLERANCE = 0.0001f;
// Keeps 1 - z * z above zero when the camera looks straight up or down; the automatic tilt then
// ends at about 707 instead of dividing by zero.
constexpr float AUTO_TILT_LIMIT = 0.999999f;

/// Cameras being evaluated on any thread: while one is, every camera answers its plain state (finding the node of
/// an automatic tilt evaluates the camera again).
std::atomic<int> gEvaluations{0};

enum ConeState : int { CONE_WHEN_SELECTED = 1, CONE_NEVER = 2 };
// Type and SetType exchange these numbers with 3ds Max, so the values must stay as they are.
enum CameraKind : int { FREE = 0, TARGETED = 1, PARALLEL = 2 };

Point3 normalized(const Point3& p) {
    return Normalize(p);
}

/// The creation of a camera by mouse: the first click places the camera, the second its target (a targeted
/// camera) or nothing more.
class CameraCreateCallback : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

    Camera* camera = nullptr;
    Point3 firstPoint;
};

// One callback serves all cameras, so GetCreateMouseCallBack has to set its camera before each
// creation; proc does nothing while there is none.
CameraCreateCallback& createCallback() {
    static CameraCreateCallback callback;
    return callback;
}

int CameraCreateCallback::proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT) {
        return CREATE_ABORT;
    }
    if ((msg != MOUSE_POINT && msg != MOUSE_MOVE) || camera == nullptr) {
        return CREATE_CONTINUE;
    }
    const TimeValue now = GetCOREInterface()->GetTime();
    IParamBlock2* const block = camera->GetParamBlock(0);
    const bool targeted = block->GetInt(CAM_TARGETED, now) != 0;
    IPoint2 snapped;
    // At point 0 the node is placed under the cursor. A targeted camera stays hidden until the
    // mouse reports the next point, when there is a direction to show.
    if (point == 0) {
        if (targeted) {
            camera->setDisplayed(false);
        }
        firstPoint = vpt->SnapPoint(m, snapped, nullptr, 0);
        mat.IdentityMatrix();
        mat.SetTrans(firstPoint);
        return CREATE_CONTINUE;
    }
    camera->setDisplayed(true);
    const Point3 world = vpt->SnapPoint(m, snapped, nullptr, 0);
    if (targeted) {
        if (INode* const node = camera->getCameraNode()) {
            // Each mouse move passes here, so the target is made only the first time and moved
            // from then on.
            if (node->GetTarget() == nullptr) {
                camera->setTargeted(CAM_TARGET_DISTANCE, true);
            }
            if (INode* const target = node->GetTarget()) {
                Matrix3 tm;
                tm.SetTrans(world);
                target->SetNodeTM(now, tm);
                // Has to follow the move of the target, because it measures the distance from
                // where the target now stands.
                camera->UpdateTargDistance(now, node);
            }
        }
        camera->setOrthoSizeFromFov(now, camera->getPerspectiveFov(now));
    } else {
        // A free camera has no target to drag, so the camera itself follows the cursor until the
        // second click.
        mat.SetTrans(world);
    }
    if (msg == MOUSE_POINT) {
        camera->setOrthoSizeFromFov(now, camera->getPerspectiveFov(now));
        return CREATE_STOP;
    }
    return CREATE_CONTINUE;
}

} // namespace

RefResult Camera::EvalCameraState(const TimeValue t, Interval& valid, CameraState* cs) {
    cs->isOrtho = IsOrtho();
    // Without the legacy mode the field of view comes from the same projection as the shift that
    // Eval puts into the matrix; the two belong together and must be changed together.
    cs->fov = pblock->GetInt(CAM_USE_LEGACY_TILT_SHIFT, t) != 0 ? GetFOV(t, valid) : getTiltShiftProjection(t).fov;
    cs->tdist = GetTDist(t, valid);
    cs->horzLine = GetHorzLineState();
    cs->manualClip = GetManualClip();
    cs->hither = GetClipDist(t, CAM_HITHER_CLIP, valid);
    cs->yon = GetClipDist(t, CAM_YON_CLIP, valid);
    cs->nearRange = GetEnvRange(t, ENV_NEAR_RANGE, valid);
    cs->farRange = GetEnvRange(t, ENV_FAR_RANGE, valid);
    return REF_SUCCEED;
}

ObjectState Camera::Eval(const TimeValue t) {
    ObjectState state(this);
    if (gEvaluations.load() > 0) {
        return state;
    }
    ++gEvaluations;
    // The count goes down on every way out, also by an exception; if it stayed above zero, all
    // cameras would answer without tilt and shift from then on.
    const ScopeExit done([] { --gEvaluations; });
    const float h = pblock->GetFloat(CAM_HORIZONTAL_TILT, t);
    float v = pblock->GetFloat(CAM_VERTICAL_TILT, t);
    const bool autoTilt = pblock->GetInt(CAM_AUTO_VERTICAL_TILT, t) != 0;
    if (autoTilt) {
        if (INode* const node = getCameraNode()) {
            // The camera looks along its node's -Z, so the world z of the node's Z axis tells how
            // far it is pitched: 0 when level, positive when it looks down.
            const float z = std::clamp(node->GetNodeTM(t).VectorTransform(Point3(0.f, 0.f, 1.f)).z, -AUTO_TILT_LIMIT,
                                       AUTO_TILT_LIMIT);
            // The negative tangent of the pitch. With z = 0.6 the root is 0.8 and v is -0.75; a
            // level camera gets 0.
            v = -z / std::sqrt(1.f - z * z);
        }
    }
    Matrix3 tm;
    if (pblock->GetInt(CAM_USE_LEGACY_TILT_SHIFT, 0) != 0) {
        const float hs = pblock->GetFloat(CAM_HORIZONTAL_SHIFT, t);
        const float vs = pblock->GetFloat(CAM_VERTICAL_SHIFT, t);
        // The legacy matrix puts v into its Y axis with the opposite sign to the matrix below,
        // while the automatic value is worked out for that one.
        if (autoTilt) {
            v = -v;
        }
        // Scales the X axis to unit length: h = 0.75 gives ch = 0.8 and, without shift, the axis
        // (0.8, 0, 0.6).
        const float ch = 1.f / std::sqrt(h * h + 1.f);
        const float cv = 1.f / std::sqrt(v * v + 1.f);
        const float a = hs / std::sqrt(hs * hs + 1.f);
        const float d = vs / std::sqrt(vs * vs + 1.f);
        const float e = 1.f / std::sqrt(hs * hs + vs * vs + 1.f);
        // The z parts of the X and Y axes stay at least 0.01 below that of the third axis, as long
        // as this is above 0.01. Without shift e is 1, so they are held within -0.99 to 0.99.
        const float b = std::max(0.f, e - 0.01f);
        tm = matrixFromAxes(Point3(std::max(ch, std::abs(a) - 0.01f), 0.f, std::clamp(ch * h, -b, b)),
                            Point3(0.f, std::max(cv, std::abs(d) - 0.01f), std::clamp(cv * v, -b, b)), Point3(a, d, e),
                            Point3(0.f, 0.f, 0.f));
    } else {
        // X and Y lean along Z by the tilt while Z stays, so this is a shear and not a rotation. h
        // = 0.75 turns the X axis into (0.8, 0, -0.6).
        const Matrix3 tilt = matrixFromAxes(normalized(Point3(1.f, 0.f, -h)), normalized(Point3(0.f, 1.f, -v)),
                                            Point3(0.f, 0.f, 1.f), Point3(0.f, 0.f, 0.f));
        // 3ds Max multiplies row vectors, so the shift applies first and the tilt after it;
        // swapping the factors gives another view.
        tm = getTiltShiftProjection(t).shift * tilt;
        // Brings the matrix's identity flags in line with its values, as 3ds Max uses them to skip
        // parts of a transform.
        tm.ValidateFlags();
    }
    state.SetTM(&tm, FOREVER);
    return state;
}

// Does two separate things: it queues a refresh of the automatic tilt, for any node, and writes
// the measured distance into the block, for a node with a target.
void Camera::UpdateTargDistance(const TimeValue t, INode* node) {
    if (node == nullptr) {
        return;
    }
    // One refresh is pending at a time, however often this is called before the main thread gets
    // to it.
    if (!mTiltRefreshQueued) {
        mTiltRefreshQueued = true;
        // The queued work may run after the camera or the node is deleted, so it carries handles
        // and looks both up again.
        const AnimHandle cameraHandle = Animatable::GetHandleByAnim(this);
        const AnimHandle nodeHandle = Animatable::GetHandleByAnim(node);
        executeInMainThread(
            [cameraHandle, nodeHandle, t] {
                auto* const camera = dynamic_cast<Camera*>(Animatable::GetAnimByHandle(cameraHandle));
                if (camera == nullptr) {
                    return;
                }
                // Cleared before the early return below, otherwise a camera whose node is gone or
                // whose automatic tilt is off could never queue a refresh again.
                camera->mTiltRefreshQueued = false;
                if (Animatable::GetAnimByHandle(nodeHandle) == nullptr ||
                    camera->pblock->GetInt(CAM_AUTO_VERTICAL_TILT, t) == 0) {
                    return;
                }
                // Switching it off and on recomputes the tilt and tells the renderer.
                camera->pblock->SetValue(CAM_AUTO_VERTICAL_TILT, 0, 0);
                camera->pblock->SetValue(CAM_AUTO_VERTICAL_TILT, 0, 1);
                GetCOREInterface()->RedrawViews(t);
            },
            MAIN_THREAD_QUEUED);
    }
    // The node's cached transform is dropped once for each new time, so repeated calls at the same
    // time do not invalidate it again.
    if (t != mLastTargetTest) {
        node->InvalidateTM();
        mLastTargetTest = t;
    }
    if (node->GetTarget() == nullptr) {
        return;
    }
    const float stored = pblock->GetFloat(CAM_TARGET_DISTANCE, t);
    const float real = getTargetDistance(node, t);
    // With 100 stored, a real distance of 100.005 differs by 0.00005 and is left alone, while
    // 100.02 differs by 0.0002 and is written. The small constant avoids dividing zero by zero
    // when both are zero.
    if (std::abs(real - stored) / std::max({std::abs(real), std::abs(stored), 0.000001f}) > TARGET_DISTANCE_TOLERANCE) {
        // The target is where it is: the new distance must not move it again.
        theHold.Suspend();
        // With undo recording and Auto Key suspended, the correction leaves neither an undo step
        // nor a key.
        SuspendAnimate();
        busy = true;
        // Undoes the three steps in reverse order, also when SetValue throws.
        const ScopeExit restore([this] {
            busy = false;
            ResumeAnimate();
            theHold.Resume();
        });
        pblock->SetValue(CAM_TARGET_DISTANCE, t, real);
    }
}

BOOL Camera::GetConeState() {
    // 3ds Max knows only on and off here, so every value other than CONE_NEVER counts as on.
    return intParam(CAM_SHOW_CONE, GetCOREInterface()->GetTime()) != CONE_NEVER;
}

void Camera::SetConeState(const BOOL s) {
    pblock->SetValue(CAM_SHOW_CONE, GetCOREInterface()->GetTime(), s ? CONE_WHEN_SELECTED : CONE_NEVER);
}

BOOL Camera::GetHorzLineState() {
    return pblock->GetInt(CAM_SHOW_HORIZON_LINE, GetCOREInterface()->GetTime());
}

void Camera::SetHorzLineState(const BOOL s) {
    pblock->SetValue(CAM_SHOW_HORIZON_LINE, GetCOREInterface()->GetTime(), s ? 1 : 0);
}

int Camera::Type() {
    // The orthographic projection is asked first and hides whether the camera is targeted.
    if (IsOrtho()) {
        return PARALLEL;
    }
    return pblock->GetInt(CAM_TARGETED, GetCOREInterface()->GetTime()) != 0 ? TARGETED : FREE;
}

// Sets the projection along with the type: free and targeted cameras become perspective whatever
// projection they had, and a parallel one loses its target setting. Other values stop in
// TULMAR_STOP.
void Camera::SetType(const int type) {
    const TimeValue now = GetCOREInterface()->GetTime();
    switch (type) {
    case FREE:
    case TARGETED:
        pblock->SetValue(CAM_TARGETED, now, type == TARGETED ? 1 : 0);
        pblock->SetValue(CAM_PROJECTION, now, int(CameraProjection::PERSPECTIVE));
        break;
    case PARALLEL:
        pblock->SetValue(CAM_TARGETED, now, 0);
        pblock->SetValue(CAM_PROJECTION, now, int(CameraProjection::ORTHOGRAPHIC));
        break;
    default:
        TULMAR_STOP();
    }
}

GenCamera* Camera::NewCamera(const int type) {
    auto* const camera = new Camera(descriptor);
    if (type != FREE) {
        camera->pblock->SetValue(CAM_TARGETED, GetCOREInterface()->GetTime(), 1);
    }
    return camera;
}

BOOL Camera::SetFOVControl(Control* const c) {
    return pblock->SetController(CAM_FOV, 0, c);
}

Control* Camera::GetFOVControl() {
    return pblock->GetController(CAM_FOV);
}

void Camera::SetDOFEnable(const TimeValue t, const BOOL onOff) {
    pblock->SetValue(CAM_ENABLE_DOF, t, onOff ? 1 : 0);
}

BOOL Camera::GetDOFEnable(const TimeValue t, Interval& valid) {
    int on = 0;
    // GetValue also narrows `valid` to the span in which the setting holds, which GetInt would not
    // do.
    pblock->GetValue(CAM_ENABLE_DOF, t, on, valid);
    return on != 0;
}

void Camera::SetDOFFStop(const TimeValue t, const float fStop) {
    pblock->SetValue(CAM_F_STOP, t, fStop);
}

float Camera::GetDOFFStop(const TimeValue t, Interval& valid) {
    return floatParam(CAM_F_STOP, t, valid);
}

void Camera::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // A_WORK1 marks what this enumeration has already visited, so a camera reached by several ways
    // reports its files once.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    // The block declares the LUT's asset type through the tag of lutFilename.
    CameraAssetAccessor accessor(*pblock, CAM_LUT_FILENAME,
                                MaxSDK::AssetManagement::AssetType(CAMERA_LUT_FILENAME_TAG_VALUE));
    enumBlockAsset(callback, flags, accessor);
    PluginTemplate::EnumAuxFiles(callback, flags);
}

RefTargetHandle Camera::Clone(RemapDir& remap) {
    // The base class clones the block; cloneDataFrom adds what lies outside it. The cast relies on
    // the base returning a Camera.
    auto* const clone = static_cast<Camera*>(PluginTemplate::Clone(remap));
    clone->cloneDataFrom(*this);
    return clone;
}

void Camera::cloneDataFrom(Camera& other) {
    mIcon = other.mIcon;
    // Each of the two cameras watches the last node that uses it once the scene has settled.
    for (Camera* const camera : {this, &other}) {
        // The clone has no node of its own at this moment, hence the queue; the handle covers a
        // camera deleted before its turn.
        const AnimHandle handle = Animatable::GetHandleByAnim(camera);
        executeInMainThread(
            [handle] {
                if (auto* const alive = dynamic_cast<Camera*>(Animatable::GetAnimByHandle(handle))) {
                    for (INode* node : nodesOfBaseObject(alive)) {
                        alive->watchNode(node);
                    }
                }
            },
            MAIN_THREAD_QUEUED);
    }
}

CreateMouseCallBack* Camera::GetCreateMouseCallBack() {
    createCallback().camera = this;
    // Tells nodeAdded to leave the making of the target to the mouse callback.
    mMouseCreated = true;
    return &createCallback();
}

} // namespace Tulmar::Vantor
