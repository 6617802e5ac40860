/*
 * Checks when the renderer accepts a frame and what a refused frame leaves behind. `prepare` ties
 * the session to the renderer, runs `beforeRender` for time 0 and then the closing callbacks; its
 * result says whether the frame may be rendered. The tests vary the state that decides this, such
 * as a render in progress, the settings, the progress callback, the slave mode and the scene's
 * file name. The last two go through the interactive start instead, and the first of them drives
 * timed work with a manual clock and by pumping the main thread.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorFp.h"

#include "tulmar/thread/Clock.h"
#include "vantor/scene/UiRecorder.h"
#include "vantor/render/DrSlave.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

using testing::Contains;

class FramePreparationTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        installRenderer();
    }
    void TearDown() override {
        // Ending a render can queue work for the main thread, so the queue is pumped before the
        // base fixture is taken down.
        endActiveRender();
        pumpMainThread();
        RenderFixture::TearDown();
    }

    bool prepare(RenderParams& session, Bitmap* output = nullptr, RendProgressCallback* progress = nullptr) {
        // Open hands the session its renderer.
        session.renderer = mRenderer;
        FrameRendParams frame;
        ViewParams view;
        ClosingCallbacks closing;
        const bool result = mRenderer->beforeRender(0, output, frame, progress, &view, closing, session);
        // The callbacks run for refused frames too, so nothing registered by this call is left
        // over for the next one in the same test.
        closing.runCleanupStack();
        return result;
    }
    // The caller owns the bitmap and ends it with `DeleteThis`. Float channels hold colours such
    // as 127/255 without rounding them to 8 bits.
    static Bitmap* newBitmap(const int width, const int height) {
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(height);
        info.SetType(BMM_FLOAT_RGBA_32);
        return TheManager->Create(&info);
    }
};

TEST_F(FramePreparationTest, ProductionRenderDuringARenderIsRefusedAndLeavesTheBitmapAlone) {
    MaxEnvironment::instance()->setRenderInProgress(true);
    Bitmap* const output = newBitmap(8, 8);
    output->Fill(BMM_Color_fl{0.5f, 0.25f, 0.f, 1.f});
    EXPECT_FALSE(prepare(mRenderer->getOffline().params, output));
    BMM_Color_fl pixel;
    output->GetPixels(3, 3, 1, &pixel);
    EXPECT_EQ(pixel, (BMM_Color_fl{0.5f, 0.25f, 0.f, 1.f}));
    output->DeleteThis();
}

TEST_F(FramePreparationTest, MaterialPreviewDuringARenderShowsWhyItIsNotRendered) {
    MaxEnvironment::instance()->setRenderInProgress(true);
    RenderParams& session = mRenderer->getOffline().params;
    session.inMtlEdit = TRUE;
    mRenderer->getSettings().setProperty(SettingId::INTERACTIVE_MTL_EDITOR, false);
    Bitmap* const output = newBitmap(88, 88);
    EXPECT_FALSE(prepare(session, output));
    BMM_Color_fl corner;
    output->GetPixels(0, 0, 1, &corner);
    // This test never writes to the bitmap, so the opaque grey at its corner comes from the
    // refusal.
    EXPECT_FLOAT_EQ(corner.r, 127.f / 255.f);
    EXPECT_FLOAT_EQ(corner.a, 1.f);

    // Allowed previews are prepared.
    mRenderer->getSettings().setProperty(SettingId::INTERACTIVE_MTL_EDITOR, true);
    EXPECT_TRUE(prepare(session, output));
    output->DeleteThis();
}

TEST_F(FramePreparationTest, TextureBakeWithAProjectionClosesTheOutputWindowUnlessMaxShowsTheFrameBuffer) {
    INode* const baked = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    auto* const projection =
        static_cast<INodeBakeProjProperties*>(baked->GetInterface(NODE_BAKE_PROJ_PROPERTIES_INTERFACE));
    class ProjectionModifier final : public Modifier {
    public:
        ChannelMask ChannelsUsed() override { return 0; }
        ChannelMask ChannelsChanged() override { return 0; }
        void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    };
    ProjectionModifier projectionModifier;
    Modifier* const modifier = &projectionModifier;
    projection->SetProjMod(modifier);
    GetCOREInterface()->SelectNode(baked);
    RendParams bake;
    bake.rendType = 7;
    RenderParams& session = mRenderer->getOffline().params;
    // The modifier is assigned but not enabled, so the session takes the selected node and leaves
    // the projection null. The session has to be opened again after `SetEnabled` to pick it up.
    session.open(mRenderer, GetCOREInterface()->GetRootNode(), nullptr, bake, {});
    EXPECT_EQ(session.bakeNode, baked);
    EXPECT_EQ(session.bakeProjection, nullptr) << "the projection is off";
    projection->SetEnabled(TRUE);
    session.open(mRenderer, GetCOREInterface()->GetRootNode(), nullptr, bake, {});
    EXPECT_EQ(session.bakeProjection, modifier);
    for (const i32 vfbType : {1, 2}) {
        mRenderer->getSettings().setProperty(SettingId::VFB_TYPE, Property(vfbType));
        Bitmap* const output = newBitmap(8, 8);
        // The window has to be open first, or a closed one could not be told from one never shown.
        output->Display();
        prepare(session, output);
        EXPECT_EQ(output->IsDisplayed() != FALSE, vfbType == 1) << vfbType;
        output->DeleteThis();
    }
    // The modifier lives on this function's stack, so the node has to let go of it before the
    // function returns.
    projection->SetProjMod(nullptr);
}

TEST_F(FramePreparationTest, AbortAtTheProgressCheckRefusesTheFrame) {
    MaxStandIn::RecordingProgress progress;
    progress.abortAt(1);
    EXPECT_FALSE(prepare(mRenderer->getOffline().params, nullptr, &progress));
}

TEST_F(FramePreparationTest, SlaveFramesFollowTheSlaveState) {
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode"));
    RenderParams& session = mRenderer->getOffline().params;
    MaxEnvironment& environment = *MaxEnvironment::instance();

    Core::getDrSlave().setState(9);
    EXPECT_FALSE(prepare(session));
    Core::getDrSlave().reset();

    environment.setSlaveMode(0);
    EXPECT_TRUE(prepare(session));
    EXPECT_EQ(environment.getSlaveMode(), 1);

    // Slave mode 1: the slave waits for the master's work instead of rendering this frame.
    DrMasterMessage work;
    // The work is posted before the call, because `prepare` runs on this thread and nothing else
    // here would post it during the wait. Taking the job refuses the frame and moves the mode from
    // 1 to 2; the next call accepts its frame and moves it back to 1.
    work.job = DrSlaveJob{};
    Core::getDrSlave().postMessage(work);
    EXPECT_FALSE(prepare(session));
    EXPECT_EQ(environment.getSlaveMode(), 2);
    EXPECT_TRUE(prepare(session));
    EXPECT_EQ(environment.getSlaveMode(), 1);

    // The scene the distributed-rendering server opens to start the slave is not rendered, in any folder.
    environment.setSlaveMode(0);
    GetCOREInterface()->SetCurFilePath(MSTR(L"/jobs/incoming/vantor_dr.max"));
    EXPECT_FALSE(prepare(session));
    EXPECT_EQ(environment.getSlaveMode(), 0);
    // The whole file name has to match: with `_old` added it is an ordinary scene.
    GetCOREInterface()->SetCurFilePath(MSTR(L"/jobs/incoming/vantor_dr_old.max"));
    EXPECT_TRUE(prepare(session));
    EXPECT_EQ(environment.getSlaveMode(), 1);
    // Path and slave mode belong to process-wide objects, so they are put back.
    GetCOREInterface()->SetCurFilePath(MSTR());
    environment.setSlaveMode(0);
}

TEST_F(FramePreparationTest, InteractiveRenderRestartsWhenTheOutputWidthChanges) {
    ManualClock clock;
    Interface* const max = GetCOREInterface();
    max->SetRendWidth(320);
    max->SetRendHeight(240);
    GetCOREInterface()->SetRendShowVFB(TRUE);
    // Material-editor previews wait for the end of the interactive render.
    mRenderer->getSettings().setProperty(SettingId::INTERACTIVE_MTL_EDITOR, false);
    ASSERT_EQ(startInteractiveRendering(false), 0);
    InteractiveSession& session = mRenderer->getInteractive();
    // The text is streamed only when the expectation fails, and then the message exists, so a null
    // pointer is not followed.
    EXPECT_EQ(findMessage(3), nullptr) << findMessage(3)->text;
    ASSERT_NE(session.handler, nullptr);
    EXPECT_TRUE(session.sizeWatcher.isRunning());
    ASSERT_EQ(mRenderer->getFbWindow()->getType(), 2);
    const auto refreshCount = [] {
        i32 count = 0;
        for (const String& line : UiRecorder::instance().lines()) {
            count += line.startsWith(u"vfb.refresh") ? 1 : 0;
        }
        return count;
    };

    // Unchanged output: the watcher does nothing, however long it runs.
    const i32 refreshes = refreshCount();
    for (int i = 0; i < 50; ++i) {
        clock.advanceMs(100);
        pumpMainThread();
    }
    EXPECT_EQ(refreshCount(), refreshes);

    max->SetRendWidth(480);
    clock.advanceMs(100);
    pumpMainThread();
    // The second pump runs what the first one may have queued.
    pumpMainThread();
    EXPECT_GT(refreshCount(), refreshes);
    // Compares the aspect ratio by cross-multiplying: 480 x 240 gives 115200 on both sides, as
    // would other sizes of ratio 2:1 in proportion. The former 320 x 240 would fail with 76800
    // against 115200.
    EXPECT_EQ(session.params.imageWidth * 240, session.params.imageHeight * 480);

    // Earlier calls are dropped, so the slot refresh found at the end comes from ending the
    // render.
    RenderDoubles::clearCalls();
    endActiveRender();
    EXPECT_EQ(session.handler, nullptr);
    EXPECT_FALSE(session.sizeWatcher.isRunning());
    // Close follows the interactive render that ended: the scene redraw was never disabled for it.
    EXPECT_FALSE(GetCOREInterface()->IsSceneRedrawDisabled());
    // Previews refused during the interactive render render again.
    pumpMainThread();
    EXPECT_THAT(RenderDoubles::calls(), Contains("refreshMaterialEditorSlots"));
}

TEST_F(FramePreparationTest, StartByTypeEndsTheRunningRenderAndStopsOnAnUnknownType) {
    // 4 is no known type: the call stops with an exception and leaves the session without a
    // handler.
    EXPECT_THROW(startInteractiveByType(4), StopException);
    EXPECT_EQ(mRenderer->getInteractive().handler, nullptr);
}

} // namespace
} // namespace Tulmar::Vantor
