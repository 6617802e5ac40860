#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/SettingsOverrides.h"
#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/Common/DisplayLine.h"

#include "max.h"
#include "maxsdk/Camera.h"
#include "maxsdk/Mesh.h"

#include "tulmar/core/Optional.h"
#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/CameraData.h"

#include <array>
#include <memory>

namespace Tulmar::Vantor {

class Camera;
class CameraRefTarget;

/// The camera's wire colour, also the colour of its target: RGB (87, 120, 204).
inline const std::array<float, 3> CAMERA_WIRE_COLOR{87.f / 255.f, 120.f / 255.f, 0.8f};

/// The colours of the environment and the clipping range planes.
inline const Color ENVIRONMENT_RANGE_COLOR(0.4f, 0.8f, 0.8f);
inline const Color CLIPPING_RANGE_COLOR(0.8f, 0.8f, 0.4f);

/// `millimetres` in scene units.
float millimetresToSceneUnits(float millimetres);

/// The field of view widened so that the shifted image still fits, and the shear that shifts it.
struct TiltShiftProjection {
    float fov = 0.f;
    Matrix3 shift;
};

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
    using Base = GenCamera;
    static constexpr SClass_ID SUPER_CLASS_ID = CAMERA_CLASS_ID;
};

/// The system's camera ("VantorCam"): every setting lives in its block "VantorCameraCd". The renderer plug-in
/// reaches it by Class_ID and calls only its virtual and inline members.
class Camera : public PluginTemplate<CameraTraits>, public TargetableObject, public ObjectDisplayInterface {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = CAMERA_CLASS_ID;
    static inline const Class_ID CLASS_ID = VANTOR_CAM_CLASS_ID;

    explicit Camera(ClassDesc2* desc);
    ~Camera() override;

    /// Fills the render core's camera at t (time-sampled members over `motionBlur`, with as many samples as the
    /// caller gave them), after replacing the render settings' overrides by the camera's, adding its depth of
    /// field switch. A custom bokeh map is sampled `bokehResolution` pixels square.
    virtual void fillCameraData(TimeValue t, Interval motionBlur, int bokehResolution, ISettingsOverrides& settings,
                                CameraData& data);
    /// Replaces the render settings' overrides by the camera's post-processing overrides at t.
    virtual void applyPostprocessOverrides(TimeValue t, ISettingsOverrides& settings);
    /// The camera's include or exclude list; none while overrideVisibility is off at t.
    virtual Optional<ExcludedNodes> getIncludeExcludeList(TimeValue t);
    /// Whether the camera renders with its own bloom and glare switched on at t.
    virtual bool isBloomGlareOverridden(TimeValue t);
    /// The camera's motion blur at t, its shutter time from whichever shutter parameter is chosen.
    virtual CameraMotionBlurSettings getMotionBlurSettings(TimeValue t);

    using PluginTemplate::GetInterface;
    /// The Nitrous display (2015 build) besides the template's interfaces.
    BaseInterface* GetInterface(Interface_ID id) override;
    IOResult Load(ILoad* iload) override;
    /// From Load until the loaded scene's post-load upgrade: stored values do not reach the scene's nodes.
    bool isLoading() const { return mLoading; }
    void loaded() { mLoading = false; }
    /// Tells the dependents what a block change touched (camera, post-processing, shutter or visibility).
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle target, PartID& partId, RefMessage message,
                               BOOL propagate) override;

    /// Reports the LUT file (as an accessor when asked for accessors), then what the camera refers to.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    /// Takes the other camera's icon and lets both cameras watch their nodes once the scene has settled.
    void cloneDataFrom(Camera& other);
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    const MCHAR* GetObjectName() override { return L"VantorCamera"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"VantorCamera"); }
    /// The object state with the tilt-and-shift transform, so that views through the camera show it.
    ObjectState Eval(TimeValue t) override;
    /// Keeps `targetDistance` at the distance of the node's target, without moving the target.
    void UpdateTargDistance(TimeValue t, INode* node) override;
    BOOL GetConeState() override;
    void SetConeState(BOOL s) override;
    BOOL GetHorzLineState() override;
    void SetHorzLineState(BOOL s) override;
    /// 2 (parallel) for an orthographic camera, else 1 (targeted) or 0 (free).
    int Type() override;
    void SetType(int type) override;
    /// A new camera of this class, targeted for any type but 0.
    GenCamera* NewCamera(int type) override;
    /// Makes `c` drive the field of view.
    BOOL SetFOVControl(Control* c) override;
    Control* GetFOVControl() override;
    void SetDOFEnable(TimeValue t, BOOL onOff) override;
    BOOL GetDOFEnable(TimeValue t, Interval& valid = scratchInterval()) override;
    void SetDOFFStop(TimeValue t, float fStop) override;
    float GetDOFFStop(TimeValue t, Interval& valid = scratchInterval()) override;
    /// The camera draws itself only while this is set (cleared between the two clicks that create a target camera).
    bool isDisplayed() const { return mDisplayed; }
    void setDisplayed(bool on) { mDisplayed = on; }

    // The legacy viewports.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    /// The icon's box, else the line to the target.
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    /// The icon, the target point and the cone when it shows.
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    /// The node's transform without scale, scaled so that the icon keeps its size on screen.
    Matrix3 iconTransform(TimeValue t, INode* node, ViewExp* vpt);
#if VANTOR_MAX_VERSION >= 2015
    /// Prepares the icon's mesh display and rebuilds the quads that show (cone, ranges); false when the icon has no
    /// mesh display.
    bool PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) override;
    /// The icon's edges, the target line, and the cone and range planes that show, as lines and translucent quads.
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
    /// The meshes whose display the Nitrous path prepares: icon, cone quad, environment quads, clipping quads.
    std::array<::Mesh*, 6> displayMeshes() {
        return {&mIcon,
                &mConeQuad,
                &mEnviroQuads.quads[0],
                &mEnviroQuads.quads[1],
                &mClipQuads.quads[0],
                &mClipQuads.quads[1]};
    }
#endif

    // The generic camera protocol, answered from the block.
    /// The field of view is widened for the shift unless the legacy tilt and shift is on.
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
    int GetFOVType() override {
        return 0;
    }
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
    /// The same for a `fisheyeProjection` value.
    static float getMaxFisheyeFov(int fisheyeProjection);

    /// Rebuilds the viewport icon for the projection at t.
    void rebuildIcon(TimeValue t);
    /// Builds the icon of a `projection` value: 2, 3 and 4 have shapes of their own, every other value the default.
    void buildIcon(int projection);
    /// The icon mesh the viewports show.
    const ::Mesh& iconMesh() const {
        return mIcon;
    }

    /// An integer parameter at t; a value outside its declared range reads as its default.
    int intParam(ParamID id, TimeValue t);

    /// The node the camera is watched through; else the first node that uses it, which is then watched; null when
    /// no node uses the camera.
    INode* getCameraNode();
    /// The node the watcher points at; null when it points at none.
    INode* watchedNode() const;
    /// Watches `node` with a new node watcher, which replaces the former one.
    void watchNode(INode* node);
    /// Tells the dependents that the camera changed over `i`, for all parts (what a targeted camera's view depends
    /// on changed outside its block: its node moved).
    void ForceNotify(Interval& i) override;
    /// Points the watcher at the first node that uses the camera; when none does yet (a camera loaded before its
    /// nodes), the main thread tries again later and watches each node it finds.
    void linkNode();
    /// The distance to the node's target along its Z axis's scale; the camera's own target distance without one.
    float getTargetDistance(INode* node, TimeValue t);
    /// The focus distance of the chosen override source: the value, or the focus node's depth in front of the
    /// camera (the target distance without a focus node).
    float getFocusDistance(INode* node, TimeValue t);
    /// The four corners of the cone's base at the focus (override on) or target distance.
    std::array<Point3, 4> getConeCorners(INode* node, TimeValue t);
    /// The corners of the planes at the two distances `nearParam` and `farParam`: the near four, then the far four.
    std::array<Point3, 8> getRangeCorners(TimeValue t, ParamID nearParam, ParamID farParam);
    /// The field of view widened for the shift at t, with the shift's shear.
    TiltShiftProjection getTiltShiftProjection(TimeValue t);
    /// Whether the cone shows for `node`: perspective or orthographic, and always, or when selected while it is.
    bool isConeShown(INode* node, TimeValue t);

    /// A node or map parameter at t; null when none is set.
    template <typename T> T* referenceParam(const ParamID id, const TimeValue t) {
        T* value = nullptr;
        Interval valid = FOREVER;
        pblock->GetValue(id, t, value, valid);
        return value;
    }

private:
    float floatParam(ParamID id, TimeValue t, Interval& valid);
    static void nodeAdded(void* param, NotifyInfo* info);
    /// A pair of range planes: their quads (near, far) and colour.
    struct RangeQuads {
        RangeQuads(const ParamID nearId, const ParamID farId, const Color& planeColor)
            : nearParam(nearId)
            , farParam(farId)
            , color(planeColor) {}
        ParamID nearParam;
        ParamID farParam;
        Color color;
        ::Mesh quads[2];
    };
    /// The box around the icon, which hit tests take for the icon.
    ::Mesh iconBoxMesh();
    /// The cone's lines in the camera's frame: its base, then the lines from the eye (or from the same rectangle at
    /// the eye, for an orthographic camera) to the base's corners.
    std::vector<DisplayLine> coneLines(INode* node, TimeValue t);
    void drawRanges(GraphicsWindow& gw, TimeValue t);
    /// The range pairs that show at t (environment, then clipping).
    std::vector<RangeQuads*> shownRanges(TimeValue t);
    /// Rebuilds the quads of the range pair from its planes at t.
    void buildRangeQuads(RangeQuads& ranges, TimeValue t);

    ::Mesh mIcon;
    /// The cone's far rectangle.
    ::Mesh mConeQuad;
    RangeQuads mEnviroQuads{CAM_ENVIRO_NEAR, CAM_ENVIRO_FAR, ENVIRONMENT_RANGE_COLOR};
    RangeQuads mClipQuads{CAM_CLIPPING_NEAR, CAM_CLIPPING_FAR, CLIPPING_RANGE_COLOR};
    std::unique_ptr<CameraRefTarget> mNodeWatcher;
    bool mMouseCreated = false;
    bool mLoading = false;
    bool mDisplayed = true;
    bool mTiltRefreshQueued = false;
    TimeValue mLastTargetTest = TIME_PosInfinity;
};

} // namespace Tulmar::Vantor
