// What the render core's frame-buffer window asks of the renderer when the user works in it: the render buttons,
// closing, resuming, copying, saving and selecting, each reaching 3ds Max and the renderer.

#include "VantorMax/tests/render/RenderFixture.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/fbWindows/WxCustomFbWindow.h"

#include "maxsdk/RendererQuickRender.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmarwx/DialogScript.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/scene/WxVfb.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

using Wx::DialogAnswer;
using Wx::DialogScript;

// Calls the callbacks of the render core's window directly and checks what follows in the
// renderer, its settings, the dialogs shown and the scene. The callbacks are looked up again for
// each call, because the window that holds them can change once interactive rendering starts.
// Final renders and resumes are awaited by pumping the main thread before the result is read.
// Results come from shared records of rendered images and dialogs, which SetUp empties, and a
// dialog's answer has to be pushed before the callback that opens it.
class CoreFbWindowCallbacksTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        installRenderer();
        GetCOREInterface()->SetRendWidth(32);
        GetCOREInterface()->SetRendHeight(24);
        // Previews wait for interactive renders: none is asked for here.
        mRenderer->getSettings().setProperty(SettingId::INTERACTIVE_MTL_EDITOR, false);
        // Needs the installed renderer, whose core it is created over.
        window = WxCustomFbWindow::create(*mRenderer->getCore(), {});
        // Called for its side effect: it drops an image left from before, which the first check of
        // a test would otherwise count as its own.
        rendered();
        DialogScript::clear();
        TheManager->resetRecords();
    }
    void TearDown() override {
        // A test may end with a render still active, so it is stopped while the window and the
        // renderer still exist.
        endActiveRender();
        window.reset();
        DialogScript::clear();
        RenderFixture::TearDown();
    }
    /// The callbacks the render core's window holds now (a renderer's own window replaces the test's).
    IVfbCallbacks& callbacks() { return *dynamic_cast<WxVfb&>(*mRenderer->getCore()->getVfb()).callbacks(); }
    bool interactiveRuns() { return mRenderer->getInteractive().handler != nullptr; }
    /// Whether 3ds Max rendered a frame (into its frame bitmap) since the last call.
    static bool rendered() {
        // Read before the release below, which makes a second call return false until another
        // frame is rendered.
        const bool any = MaxStandIn::lastRenderedImage() != nullptr;
        MaxStandIn::releaseLastRenderedImage();
        return any;
    }
    void startInteractive() {
        callbacks().onRenderButton(1);
        // A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(interactiveRuns());
    }

    SharedPtr<WxCustomFbWindow> window;
};

TEST_F(CoreFbWindowCallbacksTest, RenderButtonsRenderStartResumeAndResumeFromAFile) {
    // 0 renders the current frame through 3ds Max, from a job of the main thread.
    callbacks().onRenderButton(0);
    pumpMainThread();
    EXPECT_TRUE(rendered());

    // 1 starts interactive rendering in this window, not docked.
    startInteractive();
    EXPECT_EQ(mRenderer->getFbWindow()->getType(), 2);
    EXPECT_FALSE(mRenderer->getSettings().getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool());

    // 2 ends it and resumes the last render.
    callbacks().onRenderButton(2);
    pumpMainThread();
    EXPECT_FALSE(interactiveRuns());
    EXPECT_TRUE(rendered());
    EXPECT_FALSE(mRenderer->getSettings().getProperty(SettingId::IS_RESUMED).asBool()) << "put back after the render";

    // 3 asks for the file first; cancelled, nothing renders.
    startInteractive();
    // The scripted answer must be waiting before button 3 opens its dialog. Interactive rendering
    // ends even though the user then cancels.
    DialogScript::push(DialogAnswer::cancel());
    callbacks().onRenderButton(3);
    pumpMainThread();
    EXPECT_FALSE(interactiveRuns());
    EXPECT_FALSE(rendered());
    // Buttons 0 to 2 opened no dialog, so the cancelled one is the first on record.
    ASSERT_EQ(DialogScript::shown().size(), 1);
    EXPECT_EQ(DialogScript::shown()[0].title, String(u"Select file"));
    EXPECT_EQ(DialogScript::shown()[0].filters, getVantorExrFileDialogFilter());
    TestFolder folder;
    const Io::Path saved = folder.path("resume.vxr");
    ASSERT_TRUE(mRenderer->getCore()->getFrameBuffer()->saveLayeredExr(saved, *mRenderer->getCore()->getStatistics()));
    DialogScript::push(DialogAnswer::path(saved));
    callbacks().onRenderButton(3);
    pumpMainThread();
    EXPECT_TRUE(rendered());
}

TEST_F(CoreFbWindowCallbacksTest, ResumeFromAFileNeedsAPathAndNoRenderInProgress) {
    // Gives the frame buffer a size before it is saved, as this test has rendered nothing yet.
    mRenderer->getCore()->getFrameBuffer()->resize({32, 24});
    TestFolder folder;
    const Io::Path saved = folder.path("resume.vxr");
    ASSERT_TRUE(mRenderer->getCore()->getFrameBuffer()->saveLayeredExr(saved, *mRenderer->getCore()->getStatistics()));
    callbacks().resumeFromFile(Io::Path());
    pumpMainThread();
    EXPECT_FALSE(rendered());
    MaxEnvironment::instance()->setRenderInProgress(true);
    callbacks().resumeFromFile(saved);
    pumpMainThread();
    EXPECT_FALSE(rendered());
    MaxEnvironment::instance()->setRenderInProgress(false);
    // The same path was refused a moment ago, so the flag alone made the difference.
    callbacks().resumeFromFile(saved);
    pumpMainThread();
    EXPECT_TRUE(rendered());
}

TEST_F(CoreFbWindowCallbacksTest, ClosingTheWindowEndsInteractiveAndBakingRendersOnly) {
    struct Case {
        const char* what;
        bool interactive;
        bool baking;
        bool ends;
    };
    for (const Case& c : {Case{"interactive", true, false, true}, Case{"baking", false, true, true},
                          Case{"neither", false, false, false}}) {
        startInteractive();
        // Set after the start, so that every case has a running handler and differs in the two
        // settings only. With both false the handler survives the close, which shows that the
        // settings decide and not the handler.
        mRenderer->getSettings().setProperty(SettingId::INTERACTIVE, c.interactive);
        mRenderer->getSettings().setProperty(SettingId::IS_BAKING, c.baking);
        callbacks().onVfbClosed();
        EXPECT_EQ(!interactiveRuns(), c.ends) << c.what;
        mRenderer->getSettings().setProperty(SettingId::IS_BAKING, false);
        // The "neither" case leaves its render running; ending it lets the next case start afresh.
        endActiveRender();
    }
}

TEST_F(CoreFbWindowCallbacksTest, CopyToMaxShowsTheChannelAtTheFrameBufferSize) {
    // Differs from the 32 x 24 output size of SetUp, so a copy sized by the render settings would
    // fail.
    mRenderer->getCore()->getFrameBuffer()->resize({6, 4});
    callbacks().copyToMax(FrameBufferChannel::BEAUTY);
    expectOneCopyShown(6, 4);
}

TEST_F(CoreFbWindowCallbacksTest, SaveVxrWritesTheFrameBufferWhereTheUserChose) {
    mRenderer->getCore()->getFrameBuffer()->resize({6, 4});
    TestFolder folder;
    const Io::Path target = folder.path("saved.vxr");
    DialogScript::push(DialogAnswer::cancel());
    callbacks().saveVxr();
    EXPECT_FALSE(Io::fileExists(target));
    DialogScript::push(DialogAnswer::path(target));
    callbacks().saveVxr();
    EXPECT_TRUE(Io::fileExists(target));
    // The cancelled dialog counts too, so the accepted one is at index 1.
    ASSERT_EQ(DialogScript::shown().size(), 2);
    EXPECT_EQ(DialogScript::shown()[1].title, String(u"Save as"));
    EXPECT_EQ(DialogScript::shown()[1].filters, getVantorExrFileDialogFilter());
}

TEST_F(CoreFbWindowCallbacksTest, SelectNodesKeepsOnlyNodesOfTheSceneThat3dsMaxCanSelect) {
    Interface* const max = GetCOREInterface();
    INode* const kept = max->CreateObjectNode(nullptr);
    INode* const gone = max->CreateObjectNode(nullptr);
    // Taken while the node still exists, since the pointer is dangling after DeleteNode.
    const OpaqueHandle goneHandle = OpaqueHandle::of(gone);
    max->DeleteNode(gone, FALSE);
    // A null handle, the scene root and a deleted node come first, so the selection has to skip
    // all three and still reach the last.
    const Stack<OpaqueHandle> nodes{OpaqueHandle(), OpaqueHandle::of(max->GetRootNode()), goneHandle,
                                    OpaqueHandle::of(kept)};
    callbacks().selectNodes(nodes, 0);
    ASSERT_EQ(max->GetSelNodeCount(), 1);
    EXPECT_EQ(max->GetSelNode(0), kept);
    max->DeleteNode(kept, FALSE);
}

} // namespace
} // namespace Tulmar::Vantor
