#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/SettingsOverrides.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "max.h"
#include "maxsdk/Camera.h"
#include "maxsdk/Mesh.h"

#include "tulmar/core/Optional.h"
#include "tulmar/math/ExcludedNodes.h"

namespace Tulmar::Vantor {

class Camera;

/// How the camera's motion blur renders.
struct CameraMotionBlurSettings {
    bool cameraMotionBlur = false;
    bool geometryMotionBlur = false;
    /// Seconds the shutter is open.
    f32 shutterTime = 0.f;
    /// -1 .. 1.
    f32 shutterOffset = 0.f;
};

struct CameraTraits {
    using Class = Camera;
    using Base = CameraObject;
    static constexpr SClass_ID SUPER_CLASS_ID = CAMERA_CLASS_ID;
};

/// The system's camera ("VantorCam"): every setting lives in its block "VantorCameraCd". The renderer plug-in
/// reaches it by Class_ID and calls only its virtual and inline members.
class Camera : public PluginTemplate<CameraTraits> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = CAMERA_CLASS_ID;
    static inline const Class_ID CLASS_ID = VANTOR_CAM_CLASS_ID;

    explicit Camera(ClassDesc2* desc);

    /// Replaces the render settings' overrides by the camera's post-processing overrides at t.
    virtual void applyPostprocessOverrides(TimeValue t, ISettingsOverrides& settings);
    /// The camera's include or exclude list; none while overrideVisibility is off at t.
    virtual Optional<ExcludedNodes> getIncludeExcludeList(TimeValue t);
    /// Whether the camera renders with its own bloom and glare switched on at t.
    virtual bool isBloomGlareOverridden(TimeValue t);
    /// The camera's motion blur at t, its shutter time from whichever shutter parameter is chosen.
    virtual CameraMotionBlurSettings getMotionBlurSettings(TimeValue t);

    IOResult Load(ILoad* iload) override;
    /// Tells the dependents what a block change touched (camera, post-processing, shutter or visibility).
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                               BOOL propagate) override;

    // The generic camera protocol, answered from the block.
    RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) override;
    void SetOrtho(BOOL on) override;
    BOOL IsOrtho() override;
    void SetFOV(TimeValue t, float f) override;
    float GetFOV(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetTDist(TimeValue t, float f) override;
    float GetTDist(TimeValue t, Interval& valid = scratchInterval()) override;
    int GetManualClip() override;
    void SetManualClip(int onOff) override;
    float GetClipDist(TimeValue t, int which, Interval& valid = scratchInterval()) override;
    void SetClipDist(TimeValue t, int which, float value) override;
    float GetEnvRange(TimeValue t, int which, Interval& valid = scratchInterval()) override;
    void SetEnvRange(TimeValue t, int which, float value) override;
    /// The field of view always spans the width.
    int GetFOVType() override { return 0; }
    /// Another field-of-view type is not supported: the camera stays as it is (3ds Max and scripts may call this,
    /// and nothing may be thrown through it).
    void SetFOVType(int) override {}
    void SetEnvDisplay(BOOL b, int notify = TRUE) override;
    BOOL GetEnvDisplay() override;

    /// fov / zoomFactor at t, limited to 0.001 .. pi - 0.001 radians.
    float getPerspectiveFov(TimeValue t);
    /// Sets orthoViewSize at t to the width that the field of view `fov` spans at the target distance.
    void setOrthoSizeFromFov(TimeValue t, float fov);
    /// The widest fisheye field of view of the fisheye projection: pi (orthographic), 359 degrees (stereographic)
    /// or 2 pi.
    float getMaxFisheyeFov();

    /// Rebuilds the viewport icon for the projection at t.
    void rebuildIcon(TimeValue t);
    /// Builds the icon of a `projection` value: 2, 3 and 4 have shapes of their own, every other value the default.
    void buildIcon(int projection);
    /// The icon mesh the viewports show.
    const Mesh& iconMesh() const { return mIcon; }

    /// An integer parameter at t; a value outside its declared range reads as its default.
    int intParam(ParamID id, TimeValue t);

private:
    float floatParam(ParamID id, TimeValue t, Interval& valid);

    Mesh mIcon;
};

} // namespace Tulmar::Vantor
