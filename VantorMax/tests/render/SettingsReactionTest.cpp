#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"

#include "vantor/scene/UiRecorder.h"
#include "winapi/UiStandIn.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

// Of the notifications a parameter block sends, the listener below keeps these two. Everything
// else is dropped, so tests can compare its list exactly.
constexpr RefMessage REPARSE = 0x10290;
constexpr RefMessage RESTART = 0x10291;

/// Stands for the interactive render, which listens to the settings parameter block.
class BlockListener final : public ReferenceMaker {
public:
    // ReplaceReference stores the target through SetReference, which is how mBlock gets its value.
    explicit BlockListener(IParamBlock2* block) { ReplaceReference(0, block); }
    // The references have to be dropped in this destructor. Once the base destructor runs, calls
    // no longer reach the GetReference and SetReference overrides of this class.
    ~BlockListener() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    void SetReference(int, RefTargetHandle target) override { mBlock = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        if (message == REPARSE || message == RESTART) {
            messages.push_back(message);
        }
        return REF_SUCCEED;
    }
    // Kept in order of arrival with repeats, so a message sent twice fails an ElementsAre check
    // that names it once.
    std::vector<RefMessage> messages;

private:
    RefTargetHandle mBlock = nullptr;
};

class SettingsReactionTest : public RenderFixture {};

TEST_F(SettingsReactionTest, ChangedIdsDecideTheReaction) {
    VantorMax& renderer = installRenderer();
    struct Case {
        const char* name;
        std::set<u16> changed;
        Function<void(IMaxSettings&)> settings;
        bool reparse;
        // Compared as a whole vector: an empty list demands that no message is chosen.
        std::vector<RefMessage> messages;
        bool postProcessing;
        bool dialogVisibility;
    };
    const auto none = [](IMaxSettings&) {};
    // Some rows differ in one input to show what decides. Id 117 alone gives RESTART, but with
    // 1028 beside it reparse is set and the message list stays empty. Id 342 gives RESTART only
    // once DOF_USE is on, so the current settings count as well as the id.
    const Case cases[] = {
        {"clear between renders only", {1055}, none, false, {}, false, false},
        {"material override with a restart id", {117, 1028}, none, true, {}, false, true},
        {"render core value", {117}, none, false, {RESTART}, false, false},
        {"exposure type", {1077}, none, false, {}, true, true},
        {"f-stop without depth of field", {342}, none, false, {}, true, false},
        {"f-stop with depth of field",
         {342},
         [](IMaxSettings& s) { s.setProperty(SettingId::DOF_USE, true); },
         false,
         {RESTART},
         true,
         false},
        {"shutter with camera blur",
         {343},
         [](IMaxSettings& s) { s.setProperty(SettingId::MB_USE_CAMERA, true); },
         false,
         {REPARSE},
         true,
         false},
        {"post-processing before a render value", {117, 342}, none, false, {RESTART}, true, false},
        {"denoiser", {996}, none, false, {}, true, true},
    };
    for (const Case& c : cases) {
        // The renderer is installed again for each row before the row's settings are applied, so
        // that DOF_USE from one row is not meant to shape the next. The decision reads mRenderer,
        // not the reference taken before the loop.
        installRenderer();
        c.settings(mRenderer->getSettings());
        const SettingsReaction reaction = decideSettingsReaction(c.changed, mRenderer->getSettings());
        // Whatever else is decided, all changed ids are passed on to the dialog.
        EXPECT_EQ(reaction.dialogIds, c.changed) << c.name;
        EXPECT_EQ(reaction.reparse, c.reparse) << c.name;
        EXPECT_EQ(reaction.restartMessages, c.messages) << c.name;
        EXPECT_EQ(reaction.reapplyPostProcessing, c.postProcessing) << c.name;
        EXPECT_EQ(reaction.updateDialogVisibility, c.dialogVisibility) << c.name;
    }
    static_cast<void>(renderer);

    // Four ids go into one call, so these checks show that the flags add up, not which id raises
    // which flag.
    const SettingsReaction other = decideSettingsReaction({160, 826, 1030, 1111}, mRenderer->getSettings());
    EXPECT_TRUE(other.refreshMaterialEditor);
    EXPECT_TRUE(other.resumeChanged);
    EXPECT_TRUE(other.drEnableChanged);
    EXPECT_TRUE(other.refreshBackgroundList);
    EXPECT_TRUE(other.resizeBackgroundTables);
    EXPECT_FALSE(decideSettingsReaction({1057}, mRenderer->getSettings()).resizeBackgroundTables);
}

TEST_F(SettingsReactionTest, RendererCarriesTheReactionOut) {
    VantorMax& renderer = installRenderer();
    RendParamDlg* const dialog = renderer.CreateParamDialog(nullptr, FALSE);
    BlockListener listener(renderer.GetParamBlock(0));

    RenderDoubles::clearCalls();
    // The ids are listed as 1055, 117, yet the calls are expected in ascending order. Only 117
    // asks for a restart, so one message arrives for the two ids.
    renderer.onSettingsChanged({1055, 117});
    EXPECT_THAT(listener.messages, ElementsAre(RESTART));
    EXPECT_THAT(RenderDoubles::calls(), ElementsAre("propertyChanged 117", "propertyChanged 1055"));

    listener.messages.clear();
    RenderDoubles::clearCalls();
    renderer.onSettingsChanged({160});
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_THAT(RenderDoubles::calls(), ElementsAre("propertyChanged 160", "refreshMaterialEditorSlots"));

    // The background tables follow "bg.mapCount".
    IParamBlock2* const block = renderer.GetParamBlock(0);
    // Storing the count is separate from the reaction to it: the tables are checked after id 1111
    // is reported. The recorded calls are cleared in between, so the exact list below holds the
    // reaction alone.
    block->SetValue(SettingId::BG_MAP_COUNT, 0, 3, 0);
    RenderDoubles::clearCalls();
    renderer.onSettingsChanged({1111});
    EXPECT_EQ(block->Count(1112), 3);
    EXPECT_EQ(block->Count(1113), 3);
    EXPECT_THAT(RenderDoubles::calls(), ElementsAre("propertyChanged 1111", "refreshLightSelectDialog"));
    // The messages of the background step are not checked, so they are dropped before the next
    // exact comparison.
    listener.messages.clear();

    // An interactive render with a pass limit is resumed.
    IMaxSettings& settings = renderer.getSettings();
    // The listener was emptied before these two stores, so the single RESTART expected below also
    // shows that the stores themselves add no message.
    settings.setProperty(SettingId::INTERACTIVE, true);
    settings.setProperty(SettingId::INTERACTIVE_PASS_LIMIT, 5);
    renderer.onSettingsChanged({826});
    EXPECT_TRUE(settings.getProperty(SettingId::IS_RESUMED).asBool());
    EXPECT_THAT(listener.messages, ElementsAre(RESTART));

    // During the interactive render a material-override change re-exports the scene once; the restart that the
    // other id asks for is left out.
    MaxEnvironment::instance()->setRenderInProgress(true);
    listener.messages.clear();
    RenderDoubles::clearCalls();
    renderer.onSettingsChanged({117, 1028});
    // Outside a render, 117 led to RESTART above. Here REPARSE must be the one message, while both
    // ids still reach the dialog before its visibility is updated.
    EXPECT_THAT(listener.messages, ElementsAre(REPARSE));
    EXPECT_THAT(RenderDoubles::calls(), ElementsAre("propertyChanged 117", "propertyChanged 1028", "updateVisibility"));
    dialog->DeleteThis();
}

/// Counts the changes the frame buffer reports.
class FrameBufferChanges final : public IFrameBufferCallbacks {
public:
    // The frame buffer gets this object through a shared pointer and the test keeps another, so
    // the count stays readable from outside.
    void onFrameBufferChanged() override { ++count; }
    i32 count = 0;
};

TEST_F(SettingsReactionTest, PostProcessingChangesRefreshOnlyWindowsOtherThanTheCoresOwn) {
    VantorMax& renderer = installRenderer();
    GetCOREInterface()->SetRendShowVFB(TRUE);
    // The display flag must be on before this call. With it off, a request for kind 2 ends in a
    // window of type 1, as the end of this test shows.
    renderer.chooseFbWindow(2);
    const auto changes = makeShared<FrameBufferChanges>();
    renderer.getCore()->getFrameBuffer()->setCallbacks(changes);
    UiRecorder::instance().clear();
    renderer.onSettingsChanged({1077});
    // The core takes the colour mapping into its frame buffer's display again; its own window needs no refresh.
    EXPECT_EQ(changes->count, 1);
    // Other recorded UI lines are allowed; only those starting with the refresh prefix are ruled
    // out.
    for (const String& line : UiRecorder::instance().lines()) {
        EXPECT_FALSE(line.startsWith(u"vfb.refresh")) << line.asUtf8();
    }
    // A change that is no post-processing leaves the image alone.
    renderer.onSettingsChanged({1055});
    // The counter is never reset, so 1 is still the single change from id 1077.
    EXPECT_EQ(changes->count, 1);

    // The docked window repaints its viewport.
    renderer.chooseFbWindow(3);
    ASSERT_EQ(renderer.getFbWindow()->getType(), 3);
    // The view window registered last is taken as the docked one, so nothing else may register a
    // view between the choice above and this lookup.
    ViewWindow* const view = MaxStandIn::viewWindow(MaxStandIn::viewWindowCount() - 1);
    ASSERT_NE(view, nullptr);
    const HWND viewportParent = CreateWindowExW(0, WC_STATICW, L"", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    const HWND viewport = view->CreateViewWindow(viewportParent, 0, 0, 400, 300);
    ASSERT_TRUE(IsWindow(viewport));
    ASSERT_TRUE(dockedFbWindowExists());
    // The count is read before the change and compared with "greater than", because the number of
    // invalidations per repaint is not fixed here.
    const int invalidated = WinApiStandIn_touchCount(viewport, WinApiStandIn_State::INVALIDATE);
    renderer.onSettingsChanged({1077});
    EXPECT_GT(WinApiStandIn_touchCount(viewport, WinApiStandIn_State::INVALIDATE), invalidated);
    // The view gives up its viewport before the parent goes, since destroying a window also
    // destroys its children.
    view->DestroyViewWindow(viewport);
    DestroyWindow(viewportParent);

    // Without 3ds Max's frame-buffer display the window is 3ds Max's own.
    GetCOREInterface()->SetRendShowVFB(FALSE);
    renderer.chooseFbWindow(2);
    EXPECT_EQ(renderer.getFbWindow()->getType(), 1);
}

TEST_F(SettingsReactionTest, FrameBufferWindowChoice) {
    VantorMax& renderer = installRenderer();
    Interface* const max = GetCOREInterface();
    max->SetRendShowVFB(FALSE);
    // Without 3ds Max's frame-buffer display the request becomes kind 0, which no window reports: 3ds Max's own
    // window is made again each time.
    renderer.chooseFbWindow(2);
    const IFbWindow* const first = renderer.getFbWindow().get();
    EXPECT_EQ(first->getType(), 1);
    renderer.chooseFbWindow(2);
    EXPECT_EQ(renderer.getFbWindow()->getType(), 1);

    max->SetRendShowVFB(TRUE);
    renderer.chooseFbWindow(2);
    // A window that already reports the requested kind is kept. Pointer equality proves that,
    // where equal types would also fit a newly made window.
    const IFbWindow* const core = renderer.getFbWindow().get();
    renderer.chooseFbWindow(2);
    EXPECT_EQ(renderer.getFbWindow().get(), core);
    EXPECT_EQ(renderer.getFbWindow()->getType(), 2);

    IMaxSettings& settings = renderer.getSettings();
    settings.setProperty(SettingId::INTERACTIVE, true);
    settings.setProperty(SettingId::INTERACTIVE_DOCKED_VFB, true);
    // With both interactive settings on, the requested kind no longer matters: 0, 1 and 2 all end
    // in type 3.
    for (const i32 kind : {0, 1, 2}) {
        renderer.chooseFbWindow(kind);
        EXPECT_EQ(renderer.getFbWindow()->getType(), 3) << kind;
    }
    // Interactive is switched off first, so that kind 4 is judged without the docked override seen
    // above.
    settings.setProperty(SettingId::INTERACTIVE, false);
    EXPECT_THROW(renderer.chooseFbWindow(4), StopException);
}

TEST_F(SettingsReactionTest, InteractiveOutputSizeFollowsTheOutputAspect) {
    struct Case {
        IPoint2 size;
        f32 aspect;
        IPoint2 expected;
    };
    // The result is the largest size of the wanted aspect that fits. For 640 x 480 at 2 the width
    // stays and the height is 640 / 2 = 320; at 1 the height stays and the width is 480. For 3 x
    // 1000 at 1000 the height would be 0.003, so it is held at 1 pixel.
    const Case cases[] = {
        {{640, 480}, 2.f, {640, 320}},
        {{640, 480}, 1.f, {480, 480}},
        {{640, 480}, 640.f / 480.f, {640, 480}},
        {{3, 1000}, 1000.f, {3, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitToOutputAspect(c.size, c.aspect), c.expected) << c.aspect;
    }
    VantorMax& renderer = installRenderer();
    GetCOREInterface()->SetRendWidth(400);
    GetCOREInterface()->SetRendHeight(200);
    renderer.getSettings().setProperty(SettingId::INTERACTIVE_DOCKED_VFB, true);
    renderer.getSettings().setProperty(SettingId::FRAME_BUFFER_DIVIDER, 2.f);
    // The docked viewport of 800 x 600 pixels, halved and fitted to the output's 2:1.
    ViewWindow* const view = MaxStandIn::viewWindow(MaxStandIn::viewWindowCount() - 1);
    ASSERT_NE(view, nullptr);
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    const HWND viewport = view->CreateViewWindow(parent, 0, 0, 800, 600);
    // 800 x 600 over the divider 2 gives 400 x 300. The output aspect is 400 / 200 = 2, so the
    // width stays and the height becomes 400 / 2 = 200.
    EXPECT_EQ(renderer.fbClientSize(), IPoint2(400, 200));
    view->DestroyViewWindow(viewport);
    DestroyWindow(parent);
}

} // namespace
} // namespace Tulmar::Vantor
