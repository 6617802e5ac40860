/*
 * Checks how the offline render's parameter record is filled from the renderer settings, the view
 * node, render elements and effects, and the viewport's region. A full update is open() with the
 * output size followed by updateFromView() with a time, and the expectations read the record
 * afterwards. The record and the settings belong to the installed renderer and live on between the
 * cases of one test, so the loops set what they depend on before each update. Times are 3ds Max
 * ticks, 4800 to the second, while shutter lengths are in seconds.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/VelocityElementDouble.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/CameraMod/CameraModParams.h"

#include "maxsdk/Effects.h"
#include "maxsdk/Light.h"

#include <bit>
#include <climits>
#include <numbers>

namespace Tulmar::Vantor {
namespace {

/// An object whose shape holds over a fixed interval.
class TimedObject final : public ::Object {
public:
    explicit TimedObject(const Interval validity)
        : mValidity(validity) {}
    // Ignores the time asked for, so a test alone decides whether the validity ends inside the
    // shutter or outlasts it.
    Interval ObjectValidity(TimeValue) override { return mValidity; }
    // Fits an object made with new. The tests here keep theirs on the stack, so no call they make
    // may end up in this method.
    void DeleteThis() override { delete this; }

private:
    Interval mValidity;
};

// Hands out references to the renderer's own record and settings, not copies: what a test writes
// through settings() is there for the next update of params().
class RenderParamsTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        installRenderer();
    }
    RenderParams& params() { return mRenderer->getOffline().params; }
    IMaxSettings& settings() { return mRenderer->getSettings(); }

    // Runs one complete update at 200 x 100 pixels, an image aspect of 2 that the region and view
    // tests count on. It passes no view node, so the projection comes from the ViewParams built
    // here. Null elements or effects mean a render without them.
    void openAndUpdate(const TimeValue time, const int projection = PROJ_PERSPECTIVE,
                       IRenderElementMgr* elements = nullptr, Effect* effects = nullptr) {
        RendParams rendParams;
        rendParams.width = 200;
        rendParams.height = 100;
        rendParams.renderElementMgr = elements;
        rendParams.effect = effects;
        params().open(mRenderer, GetCOREInterface()->GetRootNode(), nullptr, rendParams, {});
        ViewParams view;
        view.projType = projection;
        params().updateFromView(time, emptyRenderRegion(), view);
    }
};

TEST_F(RenderParamsTest, FreshRecordMarksItsMotionBlurAsUnset) {
    const RenderParams fresh;
    // The unset mark is a quiet NaN with a 1 in its lowest bit. It has to be compared by its bits,
    // because a NaN is unequal to itself and an ordinary float comparison would fail even on the
    // right value.
    EXPECT_EQ(std::bit_cast<u32>(fresh.motionBlur.shutterOffset), 0x7fc00001u);
    EXPECT_EQ(std::bit_cast<u32>(fresh.motionBlur.shutterLength), 0x7fc00001u);
    EXPECT_TRUE(fresh.motionBlur.cameraBlur);
    EXPECT_TRUE(fresh.motionBlur.geometryBlur);
    // An update without motion blur also ends with -1 segments, so this count cannot tell a fresh
    // record from an updated one.
    EXPECT_EQ(fresh.motionBlur.transformSegments, -1);
    EXPECT_EQ(fresh.motionBlur.geometrySegments, -1);
    EXPECT_EQ(fresh.motionBlur.intervalStart, INT_MIN);
    EXPECT_EQ(fresh.motionBlur.intervalEnd, INT_MIN);
    EXPECT_TRUE(fresh.fullExportNeeded);
}

TEST_F(RenderParamsTest, FrameOffsetPlacesTheShutterIntervalAroundTheFrame) {
    settings().setProperty(SettingId::MB_USE_GEOMETRY, true);
    // 1/2 s shutter: 2400 ticks.
    settings().setProperty(SettingId::SHUTTER_SPEED, 2.f);
    struct Case {
        f32 offset;
        TimeValue start;
        TimeValue end;
    };
    // With the frame at 4800 the start is 4800 + (offset - 1) * 1200, half the shutter per unit of
    // offset. Offset -1 gives 2400, so the shutter closes at the frame; 0 gives 3600 and centres
    // it; 1 gives 4800, so it opens at the frame. The end follows 2400 ticks after the start.
    const Case cases[] = {{-1.f, 2400, 4800}, {0.f, 3600, 6000}, {1.f, 4800, 7200}};
    for (const Case& c : cases) {
        settings().setProperty(SettingId::MB_FRAME_OFFSET, c.offset);
        openAndUpdate(4800);
        EXPECT_EQ(params().motionBlur.intervalStart, c.start) << c.offset;
        EXPECT_EQ(params().motionBlur.intervalEnd, c.end) << c.offset;
        EXPECT_EQ(params().motionBlur.transformSegments, 6) << c.offset;
    }

    // The global context answers the interval to 3ds Max objects, and nothing else.
    auto* const interval = static_cast<MotionBlurInterval*>(params().globalContext.GetInterface(0x4ddc8f23));
    ASSERT_NE(interval, nullptr);
    EXPECT_TRUE(interval->geometryBlur);
    // These are the ends of the last case, offset 1, since the record was updated once more for
    // each case.
    EXPECT_EQ(interval->start, 4800);
    EXPECT_EQ(interval->end, 7200);
    EXPECT_EQ(params().globalContext.GetInterface(0x4ddc8f24), nullptr);

    // An object that changes within the shutter needs time samples.
    TimedObject still(Interval(0, 10000));
    TimedObject moving(Interval(4800, 5000));
    // The shutter now runs from 4800 to 7200. The first object holds from 0 to 10000 and covers
    // it, the second stops holding at 5000, inside it. The check answers true for the second, the
    // reverse of what its name suggests, so true means that the object must be sampled over time.
    EXPECT_FALSE(params().motionBlur.isValidOverMotionInterval(still));
    EXPECT_TRUE(params().motionBlur.isValidOverMotionInterval(moving));
}

// The view node given to open() becomes leftOutNode when it is a light. A camera, or null for a
// viewport, leaves the field null. This is settled by open() alone, so no updateFromView()
// follows.
TEST_F(RenderParamsTest, ARenderThroughALightsViewLeavesThatLightOut) {
    INode* const camera = GetCOREInterface()->CreateObjectNode(new StdCamera());
    INode* const light = GetCOREInterface()->CreateObjectNode(new StdLight(FSPOT_LIGHT));
    const struct {
        const char* name;
        INode* view;
        INode* leftOut;
    } cases[] = {{"a viewport", nullptr, nullptr}, {"a camera", camera, nullptr}, {"a light", light, light}};
    for (const auto& c : cases) {
        RendParams rendParams;
        params().open(mRenderer, GetCOREInterface()->GetRootNode(), c.view, rendParams, {});
        EXPECT_EQ(params().leftOutNode, c.leftOut) << c.name;
    }
}

// Two ways a camera can change the motion blur. A modifier replaces just the shutter speed and
// leaves both blur switches to the settings, while the system's own camera replaces the switches
// as well as the shutter.
TEST_F(RenderParamsTest, OwnCameraOverridesTheMotionBlurAndACameraModifierOnlyTheShutter) {
    settings().setProperty(SettingId::MB_USE_GEOMETRY, true);
    settings().setProperty(SettingId::SHUTTER_SPEED, 2.f);
    INode* camera = GetCOREInterface()->CreateObjectNode(new StdCamera());
    RendParams rendParams;
    rendParams.width = 200;
    rendParams.height = 100;
    // Captures camera by reference, so after the variable is given a new node the next call
    // renders through that node without further set-up.
    const auto update = [&] {
        params().open(mRenderer, GetCOREInterface()->GetRootNode(), camera, rendParams, {});
        params().updateFromView(4800, emptyRenderRegion(), ViewParams());
    };

    // The scene-objects plug-in's camera modifier on a plain camera: only the shutter follows it, and only while
    // the modifier is enabled; a speed outside its range reads as the default 50.
    struct Case {
        const char* name;
        f32 speed;
        bool disabled;
        f32 shutterLength;
    };
    // The shutter length is 1 / speed seconds. Speed 4 gives 0.25, speed 0 falls back to 1 / 50,
    // and with the modifier disabled the setting's speed of 2 shows through as 0.5.
    const Case cases[] = {
        {"speed 4", 4.f, false, 0.25f},
        {"speed 0, outside the range", 0.f, false, 1.f / 50.f},
        {"disabled modifier", 4.f, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDerivedObject* const stack = CreateDerivedObject(new StdCamera());
        Modifier* const modifier = TestSupport::newPluginModifier(VANTOR_CAMERA_MOD_CLASS_ID);
        ASSERT_NE(modifier, nullptr);
        stack->AddModifier(modifier);
        modifier->GetParamBlock(0)->SetValue(CAMMOD_SHUTTER_SPEED, 4800, c.speed);
        if (c.disabled) {
            modifier->SetAFlag(0x20);
        }
        // The node of the previous round has to go before its pointer is overwritten, or it would
        // stay in the scene with nothing left here to delete it by.
        GetCOREInterface()->DeleteNode(camera);
        camera = GetCOREInterface()->CreateObjectNode(stack);
        update();
        // The switches still match the settings, where the test turned on geometry blur alone.
        EXPECT_TRUE(params().motionBlur.geometryBlur);
        EXPECT_FALSE(params().motionBlur.cameraBlur);
        EXPECT_FLOAT_EQ(params().motionBlur.shutterLength, c.shutterLength);
    }

    // The system's own camera, reached by its Class_ID: shutter speed 10, offset 3 (outside its range).
    GetCOREInterface()->DeleteNode(camera);
    ::Object* const own = TestSupport::newPluginCamera();
    ASSERT_NE(own, nullptr);
    IParamBlock2* const block = own->GetParamBlock(0);
    // Turns on camera blur and leaves the geometry switch untouched, the opposite of the settings,
    // so the two expectations on the switches show which source won.
    block->SetValue(CAM_ENABLE_CAMERA_MB, 0, 1);
    block->SetValue(CAM_SHUTTER_SPEED, 0, 10.f);
    block->SetValue(CAM_SHUTTER_OFFSET, 0, 3.f);
    camera = GetCOREInterface()->CreateObjectNode(own);
    update();
    EXPECT_TRUE(params().motionBlur.cameraBlur);
    EXPECT_FALSE(params().motionBlur.geometryBlur);
    EXPECT_FLOAT_EQ(params().motionBlur.shutterLength, 0.1f);
    // Offset 3 lies past the shutter: clamped to a shutter that opens at the frame time.
    EXPECT_FLOAT_EQ(params().motionBlur.shutterOffset, 1.f);
    // Speed 10 is a shutter of 0.1 s or 480 ticks. At offset 1 the interval starts at 4800 + (1 -
    // 1) * 240 = 4800.
    EXPECT_EQ(params().motionBlur.intervalStart, 4800);
    GetCOREInterface()->DeleteNode(camera);
}

TEST_F(RenderParamsTest, WithoutMotionBlurTheSegmentsAreOff) {
    openAndUpdate(0);
    EXPECT_EQ(params().motionBlur.transformSegments, -1);
    EXPECT_EQ(params().motionBlur.geometrySegments, -1);
    // Its validity ends after one tick, yet the check answers false: with blur off there is no
    // shutter for an object to change in.
    TimedObject moving(Interval(0, 1));
    EXPECT_FALSE(params().motionBlur.isValidOverMotionInterval(moving));
}

// Blur is forced when something needs motion data (an enabled velocity element in an active
// manager, or the motion-blur effect), the render is not interactive and neither blur setting is
// on. velocityPass follows the element alone, so the effect forces blur without it.
TEST_F(RenderParamsTest, AVelocityElementOrTheMotionBlurEffectForcesOneSegmentOfBlurInAnOfflineRenderWithoutBlur) {
    const struct {
        const char* name;
        bool element;
        BOOL enabled;
        BOOL active;
        bool effect;
        // Id of the one blur setting that the case turns on, or 0 for neither.
        i32 blurSetting;
        bool interactive;
        bool velocity;
        bool forced;
    } cases[] = {
        {"an enabled velocity element", true, TRUE, TRUE, false, 0, false, true, true},
        {"no element", false, TRUE, TRUE, false, 0, false, false, false},
        {"a disabled velocity element", true, FALSE, TRUE, false, 0, false, false, false},
        {"elements switched off", true, TRUE, FALSE, false, 0, false, false, false},
        {"camera motion blur on", true, TRUE, TRUE, false, SettingId::MB_USE_CAMERA, false, false, false},
        {"geometry motion blur on", true, TRUE, TRUE, false, SettingId::MB_USE_GEOMETRY, false, false, false},
        {"an interactive render", true, TRUE, TRUE, false, 0, true, false, false},
        {"the motion-blur effect, no element", false, TRUE, TRUE, true, 0, false, false, true},
        {"the motion-blur effect with camera blur on", false, TRUE, TRUE, true, SettingId::MB_USE_CAMERA, false, false,
         false},
    };
    // Six differs from the single segment a forced blur must use, so a count taken from the
    // settings by mistake would show.
    settings().setProperty(SettingId::MB_SEGMENTS_TRANSFORM, 6);
    settings().setProperty(SettingId::MB_SEGMENTS_GEOMETRY, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IRenderElementMgr manager;
        TestSupport::holdVelocityElement(manager, c.element, c.enabled, c.active);
        EffectsList effects;
        if (c.effect) {
            effects.AddEffect(new MotionBlurEffect());
        }
        settings().setProperty(SettingId::MB_USE_CAMERA, c.blurSetting == SettingId::MB_USE_CAMERA);
        settings().setProperty(SettingId::MB_USE_GEOMETRY, c.blurSetting == SettingId::MB_USE_GEOMETRY);
        settings().setProperty(SettingId::INTERACTIVE, c.interactive);
        // Flags left from an earlier render must not survive into this one.
        settings().setProperty(SettingId::MOTION_BLUR_FORCED, !c.forced);
        // Starting from the opposite of the expected value makes the case fail if the update
        // merely leaves a flag as it was.
        params().motionBlurForced = !c.forced;
        params().velocityPass = !c.velocity;
        openAndUpdate(0, PROJ_PERSPECTIVE, &manager, &effects);
        EXPECT_EQ(params().velocityPass, c.velocity);
        EXPECT_EQ(params().motionBlurForced, c.forced);
        EXPECT_EQ(settings().getProperty(SettingId::MOTION_BLUR_FORCED).asBool(), c.forced);
        if (c.forced) {
            // The core measures the motion between two transform samples: the frame time and one shutter later.
            EXPECT_TRUE(params().motionBlur.cameraBlur);
            EXPECT_TRUE(params().motionBlur.geometryBlur);
            EXPECT_EQ(params().motionBlur.transformSegments, 1);
            EXPECT_EQ(params().motionBlur.geometrySegments, 1);
            EXPECT_FLOAT_EQ(params().motionBlur.shutterOffset, 1.f);
        } else if (c.blurSetting == 0) {
            EXPECT_EQ(params().motionBlur.transformSegments, -1);
        }
    }
    settings().setProperty(SettingId::INTERACTIVE, false);
}

TEST_F(RenderParamsTest, OrthographicViewHasAQuarterPiFieldOfView) {
    openAndUpdate(0, PROJ_PARALLEL);
    // The ViewParams carry no field of view from the test, so a parallel projection has to get
    // this fixed angle from the update itself.
    EXPECT_FLOAT_EQ(params().view.fov, std::numbers::pi_v<f32> / 4.f);
    EXPECT_TRUE(params().view.orthographic);
    EXPECT_EQ(params().imageAspect, 2.f);
}

// The shorter side grows about its centre and the longer one stays. The result is not cut to the
// image, so an edge may become negative.
TEST_F(RenderParamsTest, RegionIsWidenedToTheOutputAspectOnBothEnds) {
    const Box2D wide{Point2(10.f, 40.f), Point2(50.f, 60.f)};
    // The box is 40 wide and 20 high with its centre at y = 50. Aspect 1 needs a height of 40,
    // which gives 30 to 70.
    const Box2D square = widenToAspect(wide, 1.f);
    EXPECT_FLOAT_EQ(square.pmin.x, 10.f);
    EXPECT_FLOAT_EQ(square.pmax.x, 50.f);
    EXPECT_FLOAT_EQ(square.pmin.y, 30.f);
    EXPECT_FLOAT_EQ(square.pmax.y, 70.f);
    // Here the width grows from 10 to 40 about x = 5, which gives -15 to 25.
    const Box2D tall = widenToAspect(Box2D{Point2(0.f, 0.f), Point2(10.f, 40.f)}, 1.f);
    EXPECT_FLOAT_EQ(tall.pmin.x, -15.f);
    EXPECT_FLOAT_EQ(tall.pmax.x, 25.f);
}

TEST_F(RenderParamsTest, ViewportRegionBecomesTheRenderRegion) {
    // The update comes first because the viewport's fractions are scaled by the 200 x 100 output
    // size it stores.
    openAndUpdate(0);
    ViewExp13& view = MaxStandIn::activeView();
    // The viewport's own region: a 2:1 rectangle of a 2:1 output keeps its shape.
    view.SetActiveRenderRegion(TRUE, Box2D{Point2(0.25f, 0.25f), Point2(0.75f, 0.75f)});
    params().setRegionFromViewport(view);
    EXPECT_EQ(params().rendType, RENDTYPE_BLOWUP);
    EXPECT_FLOAT_EQ(params().region.pmin.x, 50.f);
    EXPECT_FLOAT_EQ(params().region.pmax.y, 75.f);

    // A square region of 50 x 50 pixels is widened to the 2:1 output by 25 pixels on each side.
    view.SetActiveRenderRegion(TRUE, Box2D{Point2(0.25f, 0.25f), Point2(0.5f, 0.75f)});
    params().setRegionFromViewport(view);
    EXPECT_EQ(params().rendType, RENDTYPE_BLOWUP);
    EXPECT_FLOAT_EQ(params().region.pmin.x, 25.f);
    EXPECT_FLOAT_EQ(params().region.pmax.x, 125.f);
    EXPECT_FLOAT_EQ(params().region.pmin.y, 25.f);
    EXPECT_FLOAT_EQ(params().region.pmax.y, 75.f);

    // With the active region off, the render type and the region rectangle decide instead. This
    // rectangle reaches past the image on both sides.
    view.SetActiveRenderRegion(FALSE, Box2D{});
    view.SetRegionRect(Box2D{Point2(-0.5f, 0.f), Point2(2.f, 0.5f)});
    GetCOREInterface()->SetRendType(2);
    params().setRegionFromViewport(view);
    EXPECT_EQ(params().rendType, RENDTYPE_REGION);
    // Both x edges are cut to the image, 0 and 200. Unlike the blow-up cases, the box is not
    // widened to the 2:1 output.
    EXPECT_FLOAT_EQ(params().region.pmin.x, 0.f);
    EXPECT_FLOAT_EQ(params().region.pmax.x, 200.f);
    EXPECT_FLOAT_EQ(params().region.pmax.y, 50.5f);

    // The region rectangle is still set, so it is the render type alone that brings back a normal
    // render.
    GetCOREInterface()->SetRendType(0);
    params().setRegionFromViewport(view);
    EXPECT_EQ(params().rendType, RENDTYPE_NORMAL);
}

} // namespace
} // namespace Tulmar::Vantor
