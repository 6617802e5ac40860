#pragma once

// Cameras: the generic camera protocol and the standard free and target cameras.

#include "maxsdk/Object.h"

class ClassDesc;

inline const Class_ID SIMPLE_CAM_CLASS_ID(0x1001, 0);
inline const Class_ID LOOKAT_CAM_CLASS_ID(0x1002, 0);

// Camera types (GenCamera::Type).
inline constexpr int FREE_CAMERA = 0;
inline constexpr int TARGETED_CAMERA = 1;
inline constexpr int PARALLEL_CAMERA = 2;

// Clip and environment range selectors.
inline constexpr int CAM_HITHER_CLIP = 1;
inline constexpr int CAM_YON_CLIP = 2;
inline constexpr int ENV_NEAR_RANGE = 0;
inline constexpr int ENV_FAR_RANGE = 1;

/// A camera's state at a time.
struct CameraState {
    BOOL isOrtho = FALSE;
    float fov = 0.7853982f;
    float tdist = 160.f;
    BOOL horzLine = FALSE;
    int manualClip = FALSE;
    float hither = 1.f;
    float yon = 1000.f;
    float nearRange = 0.f;
    float farRange = 1000.f;
};

/// Anything that can be a view's camera.
class CameraObject : public Object {
public:
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }
    /// Fills `cs` for time t and narrows `valid`; REF_SUCCEED.
    virtual RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) = 0;
    virtual void SetOrtho(BOOL on) = 0;
    virtual BOOL IsOrtho() = 0;
    virtual void SetFOV(TimeValue t, float f) = 0;
    virtual float GetFOV(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual void SetTDist(TimeValue t, float f) = 0;
    virtual float GetTDist(TimeValue t, Interval& valid = scratchInterval()) = 0;
    virtual int GetManualClip() = 0;
    virtual void SetManualClip(int onOff) = 0;
    /// `which`: CAM_HITHER_CLIP or CAM_YON_CLIP.
    virtual float GetClipDist(TimeValue t, int which, Interval& valid = scratchInterval()) = 0;
    virtual void SetClipDist(TimeValue t, int which, float value) = 0;
    /// `which`: ENV_NEAR_RANGE or ENV_FAR_RANGE.
    virtual float GetEnvRange(TimeValue t, int which, Interval& valid = scratchInterval()) = 0;
    virtual void SetEnvRange(TimeValue t, int which, float value) = 0;
    virtual void SetEnvDisplay(BOOL b, int notify = TRUE) = 0;
    virtual BOOL GetEnvDisplay() = 0;
    virtual BOOL GetMultiPassEffectEnabled(TimeValue, Interval&) { return FALSE; }
    virtual void SetMultiPassEffectEnabled(TimeValue, BOOL) {}
    /// Moves the target distance to the target node's distance; done by the host for target cameras.
    virtual void UpdateTargDistance(TimeValue, INode*) {}
    virtual BOOL GetConeState() { return FALSE; }
    virtual void SetConeState(BOOL) {}
    /// Which extent the field of view spans: 0 horizontal, 1 vertical, 2 diagonal.
    virtual int GetFOVType() { return 0; }
    virtual void SetFOVType(int) {}

protected:
    /// A scratch interval for the optional `valid` arguments.
    static Interval& scratchInterval();
};

class Control;

/// The generic camera with the settings every standard camera has.
class GenCamera : public CameraObject {
public:
    /// A new camera of the same class, of `type`.
    virtual GenCamera* NewCamera(int type) = 0;
    /// FREE_CAMERA, TARGETED_CAMERA or PARALLEL_CAMERA.
    virtual int Type() = 0;
    virtual void SetType(int type) = 0;
    virtual void SetHorzLineState(BOOL) {}
    virtual BOOL GetHorzLineState() { return FALSE; }
    virtual void Enable(int) {}
    /// Makes `c` drive the field of view; FALSE when it cannot.
    virtual BOOL SetFOVControl(Control*) { return FALSE; }
    virtual Control* GetFOVControl() { return nullptr; }
    virtual void SetDOFEnable(TimeValue, BOOL) {}
    virtual BOOL GetDOFEnable(TimeValue, Interval& = scratchInterval()) { return FALSE; }
    virtual void SetDOFFStop(TimeValue, float) {}
    virtual float GetDOFFStop(TimeValue, Interval& = scratchInterval()) { return 1.f; }
};

/// The standard camera: free (type 0), targeted (1) or parallel (2).
class StdCamera : public GenCamera {
public:
    explicit StdCamera(int type = FREE_CAMERA);

    Class_ID ClassID() override { return mType == TARGETED_CAMERA ? LOOKAT_CAM_CLASS_ID : SIMPLE_CAM_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(mType == TARGETED_CAMERA ? L"Target" : L"Free"); }

    RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) override;
    void SetOrtho(const BOOL on) override { mState.isOrtho = on; }
    BOOL IsOrtho() override { return mState.isOrtho || mType == PARALLEL_CAMERA; }
    void SetFOV(TimeValue, const float f) override { mState.fov = f; }
    float GetFOV(TimeValue, Interval& = scratchInterval()) override { return mState.fov; }
    void SetTDist(TimeValue, const float f) override { mState.tdist = f; }
    float GetTDist(TimeValue, Interval& = scratchInterval()) override { return mState.tdist; }
    int GetManualClip() override { return mState.manualClip; }
    void SetManualClip(const int onOff) override { mState.manualClip = onOff; }
    float GetClipDist(TimeValue t, int which, Interval& valid = scratchInterval()) override;
    void SetClipDist(TimeValue t, int which, float value) override;
    float GetEnvRange(TimeValue t, int which, Interval& valid = scratchInterval()) override;
    void SetEnvRange(TimeValue t, int which, float value) override;
    void SetEnvDisplay(const BOOL b, int = TRUE) override { mEnvDisplay = b; }
    BOOL GetEnvDisplay() override { return mEnvDisplay; }
    BOOL GetMultiPassEffectEnabled(TimeValue, Interval&) override { return mMultiPass; }
    void SetMultiPassEffectEnabled(TimeValue, const BOOL on) override { mMultiPass = on; }
    /// Sets the target distance to the distance from `node` to its target.
    void UpdateTargDistance(TimeValue t, INode* node) override;
    BOOL GetConeState() override { return mCone; }
    void SetConeState(const BOOL on) override { mCone = on; }

    GenCamera* NewCamera(const int type) override { return new StdCamera(type); }
    int Type() override { return mType; }
    void SetType(int type) override;

    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    int mType;
    CameraState mState;
    BOOL mEnvDisplay = FALSE;
    BOOL mMultiPass = FALSE;
    BOOL mCone = FALSE;
};

ClassDesc* GetFreeCameraDescriptor();
ClassDesc* GetTargetCameraDescriptor();
