/*
 * Pins how CameraParser turns a viewport or a scene camera, plus the modifier on its stack, into
 * camera data. The fixture resets the scene and the unit and aspect settings, and a test then sets
 * the render parameters, usually adds a camera node, and parses. Results come back by several
 * routes: the ParsedCamera, the renderer settings that a modifier overrides, messages in the error
 * window, and the recorded calls of exportOwnCamera. Many tests parse repeatedly with the same
 * parameters, so values set for one parse stay in force for the next.
 */
#include "VantorMax/tests/render/RenderFixture.h"
#include "VantorMax/tests/support/ModifierDouble.h"
#include "VantorMax/tests/support/PluginCamera.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/parsers/CameraParser.h"
#include "VantorMax/settings/SceneScans.h"

#include "VantorMaxUtils/Camera/CameraParams.h"

#include "maxsdk/Camera.h"
#include "maxsdk/Controller.h"
#include "maxsdk/ObjectTri.h"

#include "iparamb2.h"

#include "tulmar/core/Exception.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// What the system camera's own export was asked, by the test definition of its seam.
struct OwnExportCall {
    ::Object* camera = nullptr;
    // All three times are in ticks: the frame, then the opening and closing of the shutter.
    TimeValue t = 0;
    TimeValue open = 0;
    TimeValue close = 0;
    i32 bokehResolution = 0;
};
// A global because exportOwnCamera is a free function with no access to the fixture; SetUp empties
// it for each test.
std::vector<OwnExportCall> gOwnExports;

} // namespace

// The system camera's own export is the cameras' subsystem's; this program records it.
void exportOwnCamera(::Object* camera, const TimeValue t, const TimeValue open, const TimeValue close,
                     const i32 bokehResolution, IMaxSettings&, CameraData&) {
    // The settings and the camera data are left untouched, so whatever a test reads from the
    // camera was put there by the parser itself.
    gOwnExports.push_back({camera, t, open, close, bokehResolution});
}

namespace {

/// The parameters of the system's camera modifier that the parser reads, with their ParamIDs.
ParamBlockDesc2& cameraModBlockDesc() {
    // Built on first use and never deleted, because the modifiers created from it refer to one
    // shared descriptor. The numeric ids are what the tests use to set values, so they must agree
    // with those the parser reads.
    static ParamBlockDesc2* const desc = [] {
        auto* const made = new ParamBlockDesc2(0, L"CameraModPb", 0, nullptr, 0);
        const struct {
            ParamID id;
            const wchar_t* name;
            ParamType2 type;
        } params[] = {{101, L"useOverrideFocus", TYPE_BOOL},
                      {102, L"overrideFocusDistance", TYPE_WORLD},
                      {200, L"typeOverride", TYPE_INT},
                      {201, L"useTypeOverride", TYPE_BOOL},
                      {202, L"iso", TYPE_FLOAT},
                      {203, L"fStop", TYPE_FLOAT},
                      {204, L"sensorWidth", TYPE_FLOAT},
                      {206, L"shutterSpeed", TYPE_FLOAT},
                      {207, L"cylinderHeight", TYPE_FLOAT},
                      {211, L"highlightCompression", TYPE_FLOAT},
                      {212, L"colorTint", TYPE_RGBA},
                      {213, L"contrast", TYPE_FLOAT},
                      {214, L"whiteBalance", TYPE_FLOAT},
                      {215, L"simpleExposure", TYPE_FLOAT},
                      {216, L"overrideToneMapping", TYPE_BOOL},
                      {217, L"overrideDofOff", TYPE_BOOL},
                      {218, L"overrideSimpleExposure", TYPE_BOOL},
                      {219, L"saturation", TYPE_FLOAT},
                      {220, L"filmicHighlights", TYPE_FLOAT},
                      {221, L"filmicShadows", TYPE_FLOAT},
                      {250, L"vrEnable", TYPE_BOOL},
                      {251, L"vrEyeSeparation", TYPE_WORLD},
                      {252, L"vrFrontOffset", TYPE_WORLD},
                      {253, L"vrConvergenceDistance", TYPE_WORLD},
                      {255, L"vrConvergenceDistanceSource", TYPE_INT},
                      {256, L"overrideVignette", TYPE_BOOL},
                      {257, L"vignetteIntensity", TYPE_FLOAT},
                      {259, L"bloomGlareOverride", TYPE_BOOL},
                      {260, L"bloomGlareBloomIntensity", TYPE_FLOAT},
                      {261, L"bloomGlareGlareIntensity", TYPE_FLOAT},
                      {262, L"bloomGlareThreshold", TYPE_FLOAT},
                      {263, L"bloomGlareColorIntensity", TYPE_FLOAT},
                      {264, L"bloomGlareColorShift", TYPE_FLOAT},
                      {265, L"bloomGlareStreakCount", TYPE_INT},
                      {266, L"bloomGlareRotation", TYPE_FLOAT},
                      {267, L"bloomGlareStreakBlur", TYPE_FLOAT},
                      {268, L"bloomGlareEnabled", TYPE_BOOL},
                      {269, L"overrideSharpening", TYPE_BOOL},
                      {270, L"sharpeningAmount", TYPE_FLOAT},
                      {271, L"sharpeningRadius", TYPE_FLOAT},
                      {272, L"blurringRadius", TYPE_FLOAT},
                      {273, L"sharpeningBlurringEnable", TYPE_BOOL},
                      {274, L"greenMagentaTint", TYPE_FLOAT}};
        for (const auto& param : params) {
            made->AddParam(param.id, param.name, param.type, 0, 0);
        }
        return made;
    }();
    return *desc;
}

/// A modifier of the system camera modifier's class: the parser reads it through its block only.
TestSupport::ModifierDouble* newCameraMod() {
    return new TestSupport::ModifierDouble(VANTOR_CAMERA_MOD_CLASS_ID, cameraModBlockDesc());
}

/// The transform controller of a stereo rig's parent.
class StereoRigControl final : public PRSControl {
public:
    // The class id is the one thing that sets this controller apart from an ordinary PRSControl,
    // and so it is what marks the parent node as a stereo rig.
    Class_ID ClassID() override { return Class_ID(0x828908, 0); }
};

class CameraParserTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MaxStandIn::resetScene();
        gOwnExports.clear();
        mParams.renderer = &installRenderer();
        mParams.imageWidth = 640;
        mParams.imageHeight = 480;
        // Camera blur is off and the shutter interval is empty by default, so tests that need
        // motion sampling have to switch it on themselves.
        mParams.motionBlur.cameraBlur = false;
        mParams.motionBlur.intervalStart = mParams.motionBlur.intervalEnd = 0;
        GetCOREInterface()->SetRendApect(1.f);
        // With one scene unit equal to one millimetre, a sensor width in millimetres arrives
        // unchanged. Units and pixel aspect live in the application interface rather than the
        // fixture, so they are set again for each test.
        GetCOREInterface()->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        RenderFixture::TearDown();
    }

    IMaxSettings& settings() { return mParams.getSettings(); }
    // The settings are passed by reference and can be changed by the parse, as the modifier's
    // overrides show.
    ParsedCamera parse() { return CameraParser::parse(mParams, settings(), mScene); }

    /// A camera node looking down -Z from (0, 0, 50); `modifier`, when given, sits on its stack.
    INode* addCamera(CameraObject* camera, Modifier* modifier = nullptr) {
        ::Object* object = camera;
        if (modifier != nullptr) {
            // The node then refers to the derived object, not to the camera, so the parser has to
            // go through the stack to find both the camera and its modifier.
            IDerivedObject* const stack = CreateDerivedObject(camera);
            stack->AddModifier(modifier);
            object = stack;
        }
        INode* const node = GetCOREInterface()->CreateObjectNode(object);
        node->SetName(L"Cam");
        Matrix3 tm;
        tm.SetTrans(Point3(0.f, 0.f, 50.f));
        node->SetNodeTM(0, tm);
        // A view node makes the parser use this camera; with a null one it falls back to the
        // viewport's projection type, zoom and field of view.
        mParams.viewNode = node;
        return node;
    }
    /// A camera modifier whose projection is overridden to `type`.
    TestSupport::ModifierDouble* projectionModifier(const i32 type) {
        auto* const modifier = newCameraMod();
        // Parameter 201 switches the override on and 200 holds the type. In these tests type 2
        // gives a spherical camera and type 4 a cube map.
        modifier->GetParamBlock(0)->SetValue(201, 0, TRUE);
        modifier->GetParamBlock(0)->SetValue(200, 0, type);
        return modifier;
    }
    void moveDuringShutter(INode* node) {
        auto* const position = dynamic_cast<KeyedControl*>(node->GetTMController()->GetPositionController());
        // A fatal assertion in a helper leaves the helper, not the calling test, so after a
        // failure here the test goes on with a camera that does not move.
        ASSERT_NE(position, nullptr);
        // x runs from 0 to 16 over 320 ticks, or 0.05 per tick. The shutter from -80 to 80
        // therefore sees x go from 4 to 12, with 8 at the frame time. The keys reach beyond the
        // shutter so that both ends are interpolated.
        position->restore(Point4(), {{-160, Point4(0.f, 0.f, 0.f, 0.f)}, {160, Point4(16.f, 0.f, 0.f, 0.f)}});
        RenderParams::MotionBlur& blur = mParams.motionBlur;
        blur.cameraBlur = true;
        blur.transformSegments = 2;
        blur.intervalStart = -80;
        blur.intervalEnd = 80;
    }

    RenderParams mParams;
    IScene mScene;
};

TEST_F(CameraParserTest, RegionRendersFlipTheRegionToRowsFromTheBottom) {
    mParams.rendType = RENDTYPE_REGION;
    mParams.region = Box2D{Point2(10.f, 20.f), Point2(110.f, 220.f)};
    const ParsedCamera parsed = parse();
    ASSERT_TRUE(parsed.region);
    // Rows are counted from the top on input and from the bottom on output: 480 - 220 = 260 and
    // 480 - 20 = 460. The columns are unchanged.
    EXPECT_EQ(*parsed.region, (Bucket{10, 260, 110, 460}));
    mParams.rendType = RENDTYPE_NORMAL;
    // The region rectangle is still set, so it is the render type that decides whether it counts.
    EXPECT_FALSE(parse().region) << "a normal render has no region";
}

TEST_F(CameraParserTest, BlowUpAndCropWindowsAreScaledForProjectiveCamerasAndThePixelAspect) {
    struct Case {
        i32 rendType;
        f32 pixelAspect;
        bool mtlEditor;
        Vector2 min;
        Vector2 max;
    };
    // Rows 240 to 360 of 640 x 480 from the top: x 0.25 .. 0.75, y 0.25 .. 0.5 from the bottom before scaling;
    // the window's aspect f = (320 / 120) · 480 / 640 = 2 doubles the y extent about 0.5, a pixel aspect of 2
    // halves it again (not in the material editor).
    const Case cases[] = {{RENDTYPE_BLOWUP, 1.f, false, {0.25f, 0.f}, {0.75f, 0.5f}},
                          {RENDTYPE_REGIONCROP, 1.f, false, {0.25f, 0.f}, {0.75f, 0.5f}},
                          {RENDTYPE_BAKE_SEL, 1.f, false, {0.25f, 0.f}, {0.75f, 0.5f}},
                          {RENDTYPE_BLOWUP, 2.f, false, {0.25f, 0.25f}, {0.75f, 0.5f}},
                          {RENDTYPE_BLOWUP, 2.f, true, {0.25f, 0.f}, {0.75f, 0.5f}}};
    // Counted from the bottom, the rows are (480 - 360) / 480 = 0.25 and (480 - 240) / 480 = 0.5.
    // Since scaling is about 0.5, the upper edge stays put and the lower one moves: 0.5 - 2 × 0.25
    // = 0.
    mParams.region = Box2D{Point2(160.f, 240.f), Point2(480.f, 360.f)};
    for (const Case& c : cases) {
        mParams.rendType = c.rendType;
        mParams.inMtlEdit = c.mtlEditor;
        GetCOREInterface()->SetRendApect(c.pixelAspect);
        const ParsedCamera parsed = parse();
        const CameraData& camera = parsed.camera;
        // These render types express the rectangle through the image window, so no region is
        // returned as well.
        EXPECT_FALSE(parsed.region);
        const Vector2 low = camera.get(camera.imageWindowMin);
        const Vector2 high = camera.get(camera.imageWindowMax);
        EXPECT_FLOAT_EQ(low.x, c.min.x) << c.rendType;
        EXPECT_FLOAT_EQ(low.y, c.min.y) << c.rendType << " aspect " << c.pixelAspect;
        EXPECT_FLOAT_EQ(high.x, c.max.x) << c.rendType;
        EXPECT_FLOAT_EQ(high.y, c.max.y) << c.rendType << " aspect " << c.pixelAspect;
        // Offset and size repeat the window in another form: the offset is its minimum, the size
        // is maximum minus minimum. They must be derived after the scaling to agree with it.
        EXPECT_EQ(camera.get(camera.imageWindowOffset), low);
        EXPECT_FLOAT_EQ(camera.get(camera.imageWindowSize).y, high.y - low.y);
    }
    // A non-projective camera keeps the window unscaled.
    mParams.inMtlEdit = FALSE;
    GetCOREInterface()->SetRendApect(2.f);
    mParams.rendType = RENDTYPE_BLOWUP;
    // Up to here the parses used the viewport. Adding the node switches to a scene camera, whose
    // modifier makes it spherical.
    addCamera(new StdCamera(), projectionModifier(2));
    const ParsedCamera spherical = parse();
    EXPECT_FLOAT_EQ(spherical.camera.get(spherical.camera.imageWindowMin).y, 0.25f);
    EXPECT_FLOAT_EQ(spherical.camera.get(spherical.camera.imageWindowMax).y, 0.5f);
    // An unknown render type stops the render instead of being treated as a normal one.
    mParams.rendType = 5;
    EXPECT_THROW(parse(), StopException) << "render type 5 is impossible";
}

TEST_F(CameraParserTest, CubeMapsWarnAboutTheirAspectRatioAndTheFixSetsIt) {
    // The message is compared character for character, so any change to the parser's wording has
    // to be made here too.
    const std::string text = "Cubemap camera is designed for images with aspect ratio 6x1 (12x1 in case of VR "
                             "camera). Different aspect ratio might product blurry images and artifacts on seams "
                             "between faces.";
    struct Case {
        i32 width;
        i32 height;
        i32 rendType;
        bool interactive;
        bool vr;
        bool warns;
    };
    // The expected ratio is 6, or 12 with VR. 1200 / 300 = 4 warns and 1200 / 200 = 6 does not;
    // with VR, 1200 / 100 = 12 is right and 1200 / 200 warns. Crop, blow-up and interactive
    // renders stay silent even at 4.
    const Case cases[] = {
        {1200, 300, RENDTYPE_NORMAL, false, false, true},      {1200, 200, RENDTYPE_NORMAL, false, false, false},
        {1200, 100, RENDTYPE_NORMAL, false, true, false},      {1200, 200, RENDTYPE_NORMAL, false, true, true},
        {1200, 300, RENDTYPE_REGIONCROP, false, false, false}, {1200, 300, RENDTYPE_BLOWUP, false, false, false},
        {1200, 300, RENDTYPE_NORMAL, true, false, false}};
    TestSupport::ModifierDouble* const modifier = projectionModifier(4);
    addCamera(new StdCamera(), modifier);
    // Needed by the crop and blow-up cases, which take their window from it.
    mParams.region = Box2D{Point2(0.f, 0.f), Point2(100.f, 100.f)};
    for (const Case& c : cases) {
        // Without this, a warning from an earlier case would still be found and a silent case
        // would seem to warn.
        Ui::getErrorWindow().clear();
        mParams.imageWidth = c.width;
        mParams.imageHeight = c.height;
        mParams.rendType = c.rendType;
        mParams.interactive = c.interactive;
        // Written in both directions, because all cases share one modifier and the VR flag would
        // otherwise carry over.
        modifier->GetParamBlock(0)->SetValue(250, 0, c.vr ? TRUE : FALSE);
        const ParsedCamera parsed = parse();
        EXPECT_EQ(parsed.camera.get(parsed.camera.type), CameraType::CUBE_MAP);
        const LogMessage* const warning = findMessage(48);
        EXPECT_EQ(warning != nullptr, c.warns) << c.width << " x " << c.height << " type " << c.rendType;
        if (warning != nullptr) {
            EXPECT_EQ(warning->text.asUtf8(), text);
            ASSERT_EQ(warning->actions.size(), 1);
            EXPECT_EQ(warning->actions[0].caption, String(u"Cancel render and set correct aspect ratio"));
        }
    }
    // Calls the fix directly rather than through the message's button. The width is kept and the
    // height follows from it: 1200 / 6 = 200.
    EXPECT_TRUE(fixCubemapAspect(1200, 300, 6));
    EXPECT_EQ(GetCOREInterface()->GetRendWidth(), 1200);
    EXPECT_EQ(GetCOREInterface()->GetRendHeight(), 200);
}

TEST_F(CameraParserTest, ManualClippingKeepsTheNearPlaneInFrontAndTheFarPlaneBeyondIt) {
    auto* const camera = new StdCamera();
    camera->SetManualClip(TRUE);
    // Both distances are negative, with the far plane behind the near one. The near plane is
    // raised to 0 and the far plane to at least 0.0001, so the clipping range is never empty or
    // reversed.
    camera->SetClipDist(0, CAM_HITHER_CLIP, -5.f);
    camera->SetClipDist(0, CAM_YON_CLIP, -10.f);
    addCamera(camera);
    const ParsedCamera parsed = parse();
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.nearClip), 0.f);
    EXPECT_GE(parsed.camera.get(parsed.camera.farClip), 0.0001f);
    EXPECT_EQ(parsed.camera.get(parsed.camera.type), CameraType::PERSPECTIVE);
}

TEST_F(CameraParserTest, ViewportsHaveNoDepthOfFieldAndParallelViewsTheirZoomedWidth) {
    // Switched on in the settings, so a disabled result can only come from the view being a
    // viewport.
    settings().setProperty(SettingId::DOF_USE, Property(true));
    mParams.viewNode = nullptr;
    mParams.projType = PROJ_PARALLEL;
    // A parallel view is 400 units wide at zoom 1, so a zoom of 0.5 gives the 200 expected below.
    mParams.zoom = 0.5f;
    ParsedCamera parsed = parse();
    EXPECT_FALSE(parsed.camera.get(parsed.camera.dofEnabled));
    // A viewport has no target to focus on, so a fixed distance of 100 is used.
    EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance), AnimatedType<f32>(100.f));
    EXPECT_TRUE(parsed.camera.get(parsed.camera.viewportOrtho));
    EXPECT_EQ(parsed.camera.get(parsed.camera.type), CameraType::ORTHOGRAPHIC);
    EXPECT_EQ(parsed.camera.get(parsed.camera.orthoWidth), AnimatedType<f32>(200.f));

    mParams.projType = PROJ_PERSPECTIVE;
    mParams.fov = 1.f;
    parsed = parse();
    EXPECT_EQ(parsed.camera.get(parsed.camera.type), CameraType::PERSPECTIVE);
    EXPECT_EQ(parsed.camera.get(parsed.camera.fieldOfView), AnimatedType<f32>(1.f));

    // A scene camera does get it.
    addCamera(new StdCamera());
    parsed = parse();
    EXPECT_TRUE(parsed.camera.get(parsed.camera.dofEnabled));
    mParams.viewNode = nullptr;
    // The projection type is consulted only without a view node, which is why the node is cleared
    // first. 7 is neither parallel nor perspective, and the parse stops.
    mParams.projType = 7;
    EXPECT_THROW(parse(), StopException);
}

TEST_F(CameraParserTest, CameraMotionBlurSamplesOnlyACameraThatMovesWithinTheShutter) {
    auto* const camera = new StdCamera();
    // The target distance doubles as the focus distance, which gives the focus checks a
    // recognisable number.
    camera->SetTDist(0, 42.f);
    INode* const node = addCamera(camera);
    mParams.motionBlur.cameraBlur = true;
    mParams.motionBlur.transformSegments = 2;
    mParams.motionBlur.intervalStart = -80;
    mParams.motionBlur.intervalEnd = 80;
    // Blur is on and the shutter is open, but the node has no keys yet. The result must be one
    // static transform, not three equal samples.
    ParsedCamera parsed = parse();
    EXPECT_TRUE(parsed.camera.get(parsed.camera.transform).isStatic()) << "a static camera is not sampled";
    EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance), AnimatedType<f32>(42.f));

    moveDuringShutter(node);
    parsed = parse();
    const AnimatedType<AffineTm> transform = parsed.camera.get(parsed.camera.transform);
    // Two segments have three end points, so there are three samples.
    ASSERT_EQ(transform.sampleCount(), 3);
    // World to camera: the camera's x position 4, 8, 12 becomes the translation -4, -8, -12.
    EXPECT_FLOAT_EQ(transform[0](0, 3), -4.f);
    EXPECT_FLOAT_EQ(transform[2](0, 3), -12.f);
    EXPECT_EQ(transform[1], transform.staticValue()) << "the sample at the frame time is the frame's transform";
    // Once the transform is sampled, the focus distance is sampled at the same times, although it
    // stays at 42 here.
    EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance).sampleCount(), 3);
    // The times are evenly spaced and include both ends: the step is 160 / 2 = 80 ticks.
    EXPECT_EQ(cameraSampleTimes(-80, 80, 2), (Stack<TimeValue>{-80, 0, 80}));

    // Moving, but with no transform segments (0, or the unset -1): nothing to sample between.
    for (const i32 segments : {0, -1}) {
        // The node still moves and blur is still on, so it is the segment count alone that stops
        // the sampling. The focus distance falls back to a single value as well.
        mParams.motionBlur.transformSegments = segments;
        parsed = parse();
        EXPECT_TRUE(parsed.camera.get(parsed.camera.transform).isStatic()) << segments << " segments";
        EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance), AnimatedType<f32>(42.f)) << segments << " segments";
    }
}

TEST_F(CameraParserTest, SensorWidthIsInSceneUnitsAndBokehShapesFollowTheSettings) {
    // A 36 mm sensor, from the settings and from a camera modifier, in scene units of a few scenes.
    const struct {
        int unitType;
        float unitScale;
        f32 sceneUnits;
    } scenes[] = {
        {UNITS_INCHES, 1.f, 36.f / 25.4f},
        {UNITS_METERS, 1.f, 0.036f},
        {UNITS_MILLIMETERS, 0.1f, 360.f},
    };
    settings().setProperty(SettingId::DOF_SENSOR_WIDTH, Property(36.f));
    // Created now but not attached until the first loop is done, so that loop reads the sensor
    // width from the settings and the second reads it from the modifier.
    auto* const modifier = newCameraMod();
    modifier->GetParamBlock(0)->SetValue(204, 0, 36.f);
    for (const auto& scene : scenes) {
        SCOPED_TRACE(testing::Message() << scene.unitType << " x " << scene.unitScale);
        GetCOREInterface()->SetMasterUnitInfo(scene.unitType, scene.unitScale);
        const ParsedCamera fromSettings = parse();
        // The tolerance is relative because the expected widths range from 0.036 to 360; a fixed
        // one would be too loose for metres or too strict for tenths of a millimetre.
        EXPECT_NEAR(fromSettings.camera.get(fromSettings.camera.sensorWidth), scene.sceneUnits,
                    scene.sceneUnits * 1e-5f);
    }
    addCamera(new StdCamera(), modifier);
    for (const auto& scene : scenes) {
        SCOPED_TRACE(testing::Message() << "modifier " << scene.unitType << " x " << scene.unitScale);
        GetCOREInterface()->SetMasterUnitInfo(scene.unitType, scene.unitScale);
        const ParsedCamera fromModifier = parse();
        EXPECT_NEAR(fromModifier.camera.get(fromModifier.camera.sensorWidth), scene.sceneUnits,
                    scene.sceneUnits * 1e-5f);
    }
    GetCOREInterface()->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);

    ParsedCamera parsed = parse();
    // Shape 1 is the bladed aperture, and the blade count comes from a setting of its own.
    settings().setProperty(SettingId::DOF_BOKEH_SHAPE, Property(1));
    settings().setProperty(SettingId::DOF_BOKEH_BLADES, Property(5));
    parsed = parse();
    EXPECT_EQ(parsed.camera.get(parsed.camera.bokehType), BokehType::BLADED);
    EXPECT_EQ(parsed.camera.get(parsed.camera.bokehBlades), 5);

    // A custom bokeh without a map stays circular.
    settings().setProperty(SettingId::DOF_BOKEH_SHAPE, Property(2));
    parsed = parse();
    // Shape 2 asks for an image. With none to use, the parser falls back to a circle and leaves
    // the pixels empty.
    EXPECT_EQ(parsed.camera.get(parsed.camera.bokehType), BokehType::CIRCULAR);
    EXPECT_EQ(parsed.camera.get(parsed.camera.bokehImage).pixels.size(), 0);
}

TEST_F(CameraParserTest, MultiPassCamerasAreReportedWithASelectButton) {
    auto* const camera = new StdCamera();
    // The parse still succeeds with this effect on; the problem is reported as message 26, with
    // one action attached.
    camera->SetMultiPassEffectEnabled(0, TRUE);
    addCamera(camera);
    parse();
    const LogMessage* const message = findMessage(26);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text.asUtf8(), "Multi-Pass Effect is enabled in the currently rendered camera. This is not "
                                      "supported by Vantor and will cause random behavior.");
    ASSERT_EQ(message->actions.size(), 1);
    EXPECT_EQ(message->actions[0].caption, String(u"Select camera"));
}

TEST_F(CameraParserTest, TheCameraModifierOverridesEachTargetOfItsTable) {
    struct Row {
        ParamID condition;
        ParamID param;
        i32 property;
        f32 value;
    };
    // Each row reads: switch, modifier parameter, renderer setting it writes, value. The first row
    // says that with 216 on, parameter 211 must arrive in setting 332 as 2. A switch of 0 marks a
    // parameter that has none in this table.
    const Row rows[] = {{216, 211, 332, 2.f},  {216, 213, 339, 1.5f}, {216, 214, 333, 5000.f}, {216, 274, 891, 0.25f},
                        {216, 219, 348, 0.5f}, {216, 220, 346, 0.3f}, {216, 221, 347, 0.4f},   {218, 215, 340, 3.f},
                        {0, 206, 343, 125.f},  {0, 203, 342, 2.8f},   {0, 202, 341, 400.f},    {256, 257, 349, 2.f},
                        {259, 260, 353, 5.f},  {259, 261, 354, 6.f},  {259, 262, 360, 7.f},    {259, 263, 358, 0.7f},
                        {259, 264, 359, 0.6f}, {259, 266, 356, 30.f}, {259, 267, 357, 0.9f},   {269, 270, 379, 3.f},
                        {269, 271, 380, 4.f},  {269, 272, 382, 5.f}};
    auto* const modifier = newCameraMod();
    IParamBlock2* const block = modifier->GetParamBlock(0);
    for (const Row& row : rows) {
        if (row.condition != 0) {
            // Several rows share a switch, so it may be set more than once, with the same result.
            block->SetValue(row.condition, 0, TRUE);
        }
        block->SetValue(row.param, 0, row.value);
    }
    // The colour, the integer and the flags do not fit the table's float column, so they are set
    // here and checked one by one.
    block->SetValue(212, 0, Color(0.5f, 0.25f, 1.f));
    block->SetValue(265, 0, 12);
    block->SetValue(268, 0, TRUE);
    block->SetValue(204, 0, 24.f);
    block->SetValue(207, 0, 7.f);
    // Set against the enabled depth of field in the settings below: the modifier has to win.
    block->SetValue(217, 0, TRUE);
    settings().setProperty(SettingId::DOF_USE, Property(true));
    addCamera(new StdCamera(), modifier);
    // The overrides are written into the settings during the parse, so they can be checked only
    // after it.
    const ParsedCamera parsed = parse();
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(settings().getProperty(row.property).asFloat(), row.value) << row.property;
    }
    const Property tint = settings().getProperty(344);
    EXPECT_EQ(tint.asRgb().r, 0.5f);
    EXPECT_EQ(tint.asRgb().g, 0.25f);
    EXPECT_EQ(tint.asRgb().b, 1.f);
    EXPECT_EQ(settings().getProperty(355).asInt(), 3) << "a streak count outside 1 .. 8 takes the default";
    EXPECT_TRUE(settings().getProperty(368).asBool());
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.sensorWidth), 24.f);
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.cylinderHeight), 7.f);
    EXPECT_FALSE(parsed.camera.get(parsed.camera.dofEnabled)) << "overrideDofOff";
}

TEST_F(CameraParserTest, TheModifierFocusAndVrConvergence) {
    auto* const modifier = newCameraMod();
    IParamBlock2* const block = modifier->GetParamBlock(0);
    // Parameter 101 switches the focus override on and 102 holds the distance. The 30 then
    // replaces the camera's own target distance, and the convergence check below expects the same
    // number.
    block->SetValue(101, 0, TRUE);
    block->SetValue(102, 0, 30.f);
    block->SetValue(250, 0, TRUE);
    block->SetValue(251, 0, 6.f);
    // Source 2 places the convergence at the focus distance; source 0, used further down, places
    // it at infinity.
    block->SetValue(255, 0, 2);
    INode* const node = addCamera(new StdCamera(), modifier);
    ParsedCamera parsed = parse();
    EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance), AnimatedType<f32>(30.f));
    EXPECT_FALSE(parsed.camera.get(parsed.camera.vrEnabled)) << "a perspective camera has no VR";

    // Nothing about VR changes here. Turning the camera spherical is enough for the flag that was
    // ignored above to take effect.
    block->SetValue(201, 0, TRUE);
    block->SetValue(200, 0, 2);
    parsed = parse();
    EXPECT_TRUE(parsed.camera.get(parsed.camera.vrEnabled));
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.vrEyeSeparation), 6.f);
    EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.vrConvergenceDistance), 30.f) << "at the focus distance";

    // The modifier's focus distance is constant, yet it must be sampled along with the moving
    // transform.
    moveDuringShutter(node);
    parsed = parse();
    EXPECT_EQ(parsed.camera.get(parsed.camera.focusDistance).sampleCount(), 3) << "one focus per sample";

    block->SetValue(255, 0, 0);
    parsed = parse();
    EXPECT_EQ(parsed.camera.get(parsed.camera.vrConvergenceDistance), std::numeric_limits<f32>::infinity());

    struct Case {
        Stack<f32> samples;
        f32 middle;
    };
    // With an even count the two middle samples are averaged, (20 + 30) / 2 = 25; with an odd
    // count the middle one is taken, 20. With no samples the static value 7 is used, so an
    // unanimated focus needs no special handling by the caller.
    for (const Case& c : {Case{{10.f, 20.f, 30.f, 40.f}, 25.f}, Case{{10.f, 20.f, 40.f}, 20.f}, Case{{}, 7.f}}) {
        AnimatedType<f32> focus(7.f);
        focus.samples() = c.samples;
        EXPECT_FLOAT_EQ(midShutterFocus(focus), c.middle) << c.samples.size() << " samples";
    }
}

TEST_F(CameraParserTest, StereoRigsConvergeWhereTheEyesMeetAndCoincidentEyesAtInfinity) {
    struct Case {
        Point3 left;
        Point3 right;
        f32 convergence;
    };
    // Eyes 2 apart on x look down -Z (their Z axis is +Z): perpendicular to the baseline, parallel eyes.
    const f32 inf = std::numeric_limits<f32>::infinity();
    // Parallel eyes never meet, so they converge at infinity. Coincident eyes have a baseline of
    // length zero, where a careless division would give NaN; they must be treated as parallel too.
    for (const Case& c : {Case{Point3(-1.f, 0.f, 0.f), Point3(1.f, 0.f, 0.f), inf},
                          Case{Point3(0.f, 0.f, 0.f), Point3(0.f, 0.f, 0.f), inf}}) {
        // Each case builds its own rig, so the nodes of the previous one are removed first. The
        // view node is set again before the parse.
        MaxStandIn::resetScene();
        INode* const rig = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        // The parent's controller is what makes this a rig; its mesh plays no part in the checks.
        rig->SetTMController(new StereoRigControl());
        INode* const left = GetCOREInterface()->CreateObjectNode(new StdCamera());
        INode* const right = GetCOREInterface()->CreateObjectNode(new StdCamera());
        INode* const centre = GetCOREInterface()->CreateObjectNode(new StdCamera());
        for (INode* eye : {left, right, centre}) {
            rig->AttachChild(eye);
        }
        Matrix3 tm;
        tm.SetTrans(c.left);
        left->SetNodeTM(0, tm);
        tm.SetTrans(c.right);
        right->SetNodeTM(0, tm);
        // The centre camera is rendered, yet VR comes on without any modifier: the parser finds
        // the left and right eyes through the shared parent.
        mParams.viewNode = centre;
        const ParsedCamera parsed = parse();
        EXPECT_TRUE(parsed.camera.get(parsed.camera.vrEnabled));
        EXPECT_EQ(parsed.camera.get(parsed.camera.vrConvergenceDistance), c.convergence);
        // Checked apart from the convergence, since normalising a zero baseline could spoil the
        // separation as well.
        EXPECT_FALSE(std::isnan(parsed.camera.get(parsed.camera.vrEyeSeparation)));
    }
}

TEST_F(CameraParserTest, TheSystemCameraExportsItselfAndItsVisibilityListBecomesTheResultsNodes) {
    ::Object* const camera = TestSupport::newPluginCamera();
    ASSERT_NE(camera, nullptr);
    INode* const listed = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    IParamBlock2* const block = camera->GetParamBlock(0);
    block->SetValue(CAM_OVERRIDE_VISIBILITY, 0, TRUE);
    block->Append(CAM_EXCLUDE_LIST, 1, &listed);
    // Turns the list from nodes to leave out into nodes to keep, which comes back as the include
    // flag.
    block->SetValue(CAM_EXCLUDE_LIST_INCLUDE_MOD, 0, TRUE);
    settings().setProperty(SettingId::DOF_BOKEH_RESOLUTION, Property(64));
    // Camera blur stays off, but the shutter times must still be handed on to the camera's own
    // export.
    mParams.motionBlur.intervalStart = -40;
    mParams.motionBlur.intervalEnd = 40;
    addCamera(static_cast<CameraObject*>(camera));
    const ParsedCamera parsed = parse();
    // One parse must lead to exactly one export. This is checked before the second parse below
    // adds another call.
    ASSERT_EQ(gOwnExports.size(), 1u);
    EXPECT_EQ(gOwnExports[0].camera, camera);
    EXPECT_EQ(gOwnExports[0].open, -40);
    EXPECT_EQ(gOwnExports[0].close, 40);
    EXPECT_EQ(gOwnExports[0].bokehResolution, 64);
    ASSERT_TRUE(parsed.nodes);
    EXPECT_TRUE(parsed.nodes->enabled);
    EXPECT_TRUE(parsed.nodes->include);
    EXPECT_EQ(parsed.nodes->nodes, (std::vector<INode*>{listed}));

    // The list still holds its node; with the override off it must be ignored and no node set
    // returned.
    block->SetValue(CAM_OVERRIDE_VISIBILITY, 0, FALSE);
    EXPECT_FALSE(parse().nodes) << "without its list the camera restricts nothing";
}

TEST_F(CameraParserTest, AShiftedLensArrivesAsAShearWithTheLenssOwnFieldOfView) {
    ::Object* const camera = TestSupport::newPluginCamera();
    ASSERT_NE(camera, nullptr);
    IParamBlock2* const block = camera->GetParamBlock(0);
    const f32 fov = 0.8f;
    block->SetValue(CAM_FOV, 0, fov);
    struct Case {
        f32 horizontal;
        f32 vertical;
    };
    // Covers no shift, each axis alone with either sign, and both axes together, so that swapped
    // axes or a lost sign would show.
    const Case cases[] = {{0.f, 0.f}, {0.5f, 0.f}, {0.f, -0.25f}, {0.3f, 0.2f}};
    addCamera(static_cast<CameraObject*>(camera));
    for (const Case& c : cases) {
        block->SetValue(CAM_HORIZONTAL_SHIFT, 0, c.horizontal);
        block->SetValue(CAM_VERTICAL_SHIFT, 0, c.vertical);
        const ParsedCamera parsed = parse();
        // The lens's field of view, however far it is shifted.
        EXPECT_FLOAT_EQ(parsed.camera.get(parsed.camera.fieldOfView)[0], fov) << c.horizontal << " " << c.vertical;
        // Camera space is sheared before it is placed: its Z axis leans by twice the shift times tan(fov / 2).
        const Optional<AffineTm> cameraToWorld = parsed.camera.get(parsed.camera.transform)[0].inverse();
        // The stored transform goes from world to camera, so it is inverted to see how the camera
        // is placed. The inverse is optional and is dereferenced next, hence the fatal check.
        ASSERT_TRUE(cameraToWorld);
        const Dir z = cameraToWorld->axis(2);
        // With a field of view of 0.8, tan(0.4) is about 0.4228. A horizontal shift of 0.5 then
        // leans the axis by 2 × 0.5 × 0.4228 = 0.4228 in x, and a vertical shift of -0.25 by
        // -0.2114 in y.
        EXPECT_NEAR(z.x, 2.f * c.horizontal * std::tan(0.5f * fov), 1e-5f);
        EXPECT_NEAR(z.y, 2.f * c.vertical * std::tan(0.5f * fov), 1e-5f);
        // The z part stays at 1 because this is a shear: a rotation would shorten it as the axis
        // leans.
        EXPECT_NEAR(z.z, 1.f, 1e-5f);
        // The shear must not move the camera, which stays at the height addCamera gave it.
        EXPECT_NEAR(cameraToWorld->translationPart().z, 50.f, 1e-4f);
    }
}

} // namespace

} // namespace Tulmar::Vantor
