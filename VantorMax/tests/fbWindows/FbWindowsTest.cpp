/*
 * Checks the frame buffer windows by creating them on a core instance and then acting as renderer,
 * user and 3ds Max towards them. WxCustomFbWindow puts its callbacks into the core's VFB, so the
 * tests call those callbacks or the VFB's user actions and read the outcome from the VFB's state,
 * the recorded UI lines, bitmaps, files and menus. Work posted from another thread runs only when
 * the test pumps the main thread. The started core, the UI recorder and the class directory
 * outlive a single test, so the fixture or the test puts back what it changed. The placement,
 * resize, control state and pixel functions are checked directly with numbers.
 */
#include "VantorMax/fbWindows/DockedFbWindow.h"
#include "VantorMax/fbWindows/MaxFbCallbacks.h"
#include "VantorMax/fbWindows/MaxFbWindow.h"
#include "VantorMax/fbWindows/WxCustomFbWindow.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/UiStateFile.h"
#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/imageFormats/ImageFormats.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/UiRecorder.h"
#include "winapi/UiStandIn.h"
#include "vantorui/ErrorWindow.h"
#include "vantorui/Ui.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using ::testing::ElementsAre;

namespace {

/// A window that counts its refreshes.
class CountingWindow final : public IFbWindow {
public:
    i32 getType() const override { return 1; }
    void beginRender(Bitmap*) override {}
    void endRender() override {}
    bool show(bool) override { return true; }
    // Keeps the flag of each call, so a test sees both how many refreshes came and whether they
    // were immediate.
    void refresh(const bool immediate) override { refreshes.push_back(immediate); }
    i64 getLastRefreshTime() const override { return 0; }
    void updateControlStates() override {}
    std::vector<bool> refreshes;
};

/// A started render core with one instance over a plain settings store, and the plug-in environment.
class FbWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown leaves the core running, so only the first test to get here starts it and the
        // later ones share it.
        if (!Core::isStarted()) {
            Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
        }
        TestDoubles::resetHost();
        MaxEnvironment::startup(nullptr);
        // The recorder is one instance for the whole process; lines left by an earlier test would
        // otherwise turn up in recorded().
        UiRecorder::instance().clear();
        settings = makeShared<SimpleSettings>();
        core = Core::createInstance(settings, nullptr, u"Main1");
        GetCOREInterface()->SetRendWidth(1920);
        GetCOREInterface()->SetRendHeight(1080);
    }
    void TearDown() override {
        // Deletes what makeBitmap handed out. A test that deletes such a bitmap itself must take
        // it off the list first.
        for (Bitmap* bitmap : bitmaps) {
            bitmap->DeleteThis();
        }
        // The map belongs to the environment, so the entry is taken out before the shutdown. Two
        // of the tests store a tab state there.
        MaxEnvironment::instance()->getUiStates().erase(UiStateId::VFB_TAB_STATE);
        MaxEnvironment::instance()->shutdown();
        // Runs the jobs still waiting, while the core and the main thread binding are alive, so
        // that none is left for the next test.
        pumpMainThread();
    }
    // The cast is to a reference: a VFB of another type throws std::bad_cast here instead of
    // giving a null pointer to follow.
    WxVfb& vfb() { return dynamic_cast<WxVfb&>(*core->getVfb()); }
    // Makes a float RGBA bitmap and notes it for deletion in TearDown, so the caller doesn't own
    // the result.
    Bitmap* makeBitmap(const int width, const int height) {
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(height);
        info.SetType(BMM_FLOAT_RGBA_32);
        Bitmap* bitmap = TheManager->Create(&info);
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    // Returns the recorded lines that start with the prefix, in the order they were recorded. A
    // prefix also matches longer call names that begin the same way.
    std::vector<std::string> recorded(const char16_t* prefix) const {
        std::vector<std::string> lines;
        for (const String& line : UiRecorder::instance().lines()) {
            if (line.startsWith(prefix)) {
                lines.push_back(line.asUtf8());
            }
        }
        return lines;
    }

    // Declared first and therefore destroyed last: the binding outlasts the settings and the core
    // below.
    MainThreadBinding mainThread;
    SharedPtr<SimpleSettings> settings;
    SharedPtr<IRenderingCore> core;
    std::vector<Bitmap*> bitmaps;
};

} // namespace

TEST_F(FbWindowsTest, FrameBufferChangesOnAWorkerPostOneRefreshAndSpareADeadWindow) {
    auto window = makeShared<CountingWindow>();
    MaxFbCallbacks callbacks(window->weakFromThis());
    // The join makes sure that the job has been posted before the next check. An empty list then
    // means that the refresh waits for the main thread, not that the worker was slow.
    std::thread([&] { callbacks.onFrameBufferChanged(); }).join();
    EXPECT_TRUE(window->refreshes.empty());
    pumpMainThread();
    EXPECT_THAT(window->refreshes, ElementsAre(false));

    // The window goes away before the posted job runs: the job finds nothing to refresh.
    std::thread([&] { callbacks.onFrameBufferChanged(); }).join();
    window.reset();
    // The count of 1 shows that the job was still queued and did run. The callbacks were given a
    // weak reference, so the reset above really ends the window.
    EXPECT_EQ(pumpMainThread(), 1);
}

TEST_F(FbWindowsTest, CoreWindowShowsRendersAndKeepsItsTabs) {
    // Stored before the window is created, because the state is expected back in the VFB after the
    // first show. The values are arbitrary but distinct.
    const VfbTabState tabs{2, false, 200, {true, false}};
    MaxEnvironment::instance()->getUiStates()[UiStateId::VFB_TAB_STATE] = tabs.serialize();
    const SharedPtr<WxCustomFbWindow> window = WxCustomFbWindow::create(*core, {});
    EXPECT_EQ(window->getType(), 2);
    EXPECT_NE(vfb().callbacks(), nullptr);

    // The first show, before any render, sizes the frame buffer to 3ds Max's output once.
    EXPECT_TRUE(window->show(true));
    EXPECT_EQ(core->getFrameBuffer()->getSize(), Pixel(1920, 1080));
    EXPECT_EQ(vfb().visibilityMode(), 2);
    EXPECT_EQ(vfb().tabState(), tabs);
    // A size other than the output's, so that a second sizing to 1920 x 1080 would be noticed. It
    // also matches the 4 x 4 bitmaps used for the renders below.
    core->getFrameBuffer()->resize({4, 4});
    EXPECT_TRUE(window->show(false));
    EXPECT_EQ(core->getFrameBuffer()->getSize(), Pixel(4, 4));
    EXPECT_EQ(vfb().visibilityMode(), 0);

    // A render shows the window; its end copies the beauty into the output only with 814 on.
    core->getFrameBuffer()->setPixel(FrameBufferChannel::BEAUTY, {1, 2}, Rgb(0.5f, 0.25f, 0.125f, 1.f));
    // Each round renders into a new bitmap, so nothing copied in one round can be seen in the
    // other.
    for (const bool copy : {false, true}) {
        Bitmap* output = makeBitmap(4, 4);
        settings->setProperty(SettingId::RENDER_SHADING, copy);
        window->beginRender(output);
        // The visibility mode tells the causes apart: 2 after show(true), 0 after show(false) and
        // 1 when a render begins.
        EXPECT_EQ(vfb().visibilityMode(), 1);
        window->endRender();
        // Only one pixel of the beauty was set, with green 0.25. Adding up the green of all 16
        // pixels finds it wherever it lands, so the check doesn't depend on the row order of the
        // bitmap.
        float sum = 0.f;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                BMM_Color_fl pixel;
                output->GetPixels(x, y, 1, &pixel);
                sum += pixel.g;
            }
        }
        EXPECT_EQ(sum > 0.f, copy) << copy;
    }

    window->refresh(true);
    // Exactly one line: the shows and the two renders before it recorded no refresh of their own,
    // and the 1 is the immediate flag.
    EXPECT_THAT(recorded(u"vfb.refresh"), ElementsAre("vfb.refresh 1"));
    EXPECT_EQ(window->getLastRefreshTime(), vfb().getLastRefreshTime());
}

TEST_F(FbWindowsTest, ControlStatesEachRuleDisablesItsControlsWithItsReason) {
    struct Case {
        std::vector<i32> overridden;
        i32 exposureType;
        i32 denoising;
        bool interactive;
        // A set bit leaves a control enabled. With no rule in force bits 6 to 19 are set, 0xFFFC0;
        // overriding 379 clears bit 19 alone and gives 0x7FFC0.
        u32 mask;
        std::string firstReason;
    };
    // The rows after the first each bring in one cause. Two causes may clear the same bit with
    // different reasons: exposure type 1 and override 340 both clear bit 6, denoising 0 and
    // denoising 3 in an interactive render both clear bit 11. Override 332 is the wide one and
    // clears eight bits.
    const Case cases[] = {
        {{}, 0, 1, false, 0xFFFC0, ""},
        {{332}, 0, 1, false, 0xD8840, "Tone mapping controls are disabled"},
        {{}, 1, 1, false, 0xFFF80, "EV spinner is disabled because photographic"},
        {{340}, 0, 1, false, 0xFFF80, "EV spinner is disabled, because"},
        {{384}, 0, 1, false, 0xBFFC0, "LUT controls"},
        {{}, 0, 0, false, 0xFF7C0, "To use 'Denoise amount'"},
        {{}, 0, 3, true, 0xFF7C0, "Blending denoised image"},
        {{349}, 0, 1, false, 0xF7FC0, "Vignette"},
        {{368}, 0, 1, false, 0xEFFC0, "Bloom and glare"},
        {{379}, 0, 1, false, 0x7FFC0, "Sharpening"},
    };
    for (const Case& c : cases) {
        // A new store for each row, hiding the fixture's own, so that no value of one row reaches
        // the next.
        SimpleSettings settings;
        settings.setProperty(SettingId::COLORMAP_EXPOSURE_TYPE, c.exposureType);
        settings.setProperty(SettingId::DENOISING_MODE, c.denoising);
        settings.setProperty(SettingId::INTERACTIVE, c.interactive);
        // The function passed as second argument answers, for a setting id, whether the camera
        // overrides it; here it looks the id up in the row.
        const ControlStates states = computeControlStates(
            settings, [&](const i32 id) { return std::count(c.overridden.begin(), c.overridden.end(), id) != 0; });
        EXPECT_EQ(states.mask, c.mask) << c.firstReason;
        // With start position 0, rfind can match only at the very beginning, which makes this a
        // prefix check that leaves the rest of the text free.
        EXPECT_EQ(states.reasons.asUtf8().rfind(c.firstReason, 0), 0u) << states.reasons.asUtf8();
    }
    // Several reasons are joined by an empty line, none after the last.
    SimpleSettings settings;
    settings.setProperty(SettingId::DENOISING_MODE, 0);
    const ControlStates states = computeControlStates(settings, [](const i32 id) { return id == 379; });
    EXPECT_EQ(states.reasons, String(u"To use 'Denoise amount', enable denoising in Scene render tab.\n\nSharpening "
                                     u"controls are disabled, because this render uses camera modifier override "
                                     u"values."));
    // Both rules act on one mask: 0xFFFC0 without bit 11 (0x800) and bit 19 (0x80000) is 0x7F7C0.
    EXPECT_EQ(states.mask, 0x7F7C0u);
}

TEST_F(FbWindowsTest, InteractiveResizeIsDividedFittedAndOnlyWhenTheSizeChanges) {
    settings->setProperty(SettingId::FRAME_BUFFER_DIVIDER, 2.f);
    // The viewport of 800 x 600 divided by 2 is 400 x 300. The output's shape, 1920 x 1080, fits
    // into that as 400 x 225, which differs from the current 640 x 480.
    EXPECT_EQ(interactiveResize(*settings, {800, 600}, {1920, 1080}, {640, 480}), Optional<Pixel>(Pixel(400, 225)));
    // The current size is already the fitted one, so there is no new size to apply.
    EXPECT_EQ(interactiveResize(*settings, {800, 600}, {1920, 1080}, {400, 225}), NONE);
}

TEST_F(FbWindowsTest, CallbacksOfTheCoreWindow) {
    const SharedPtr<WxCustomFbWindow> window = WxCustomFbWindow::create(*core, {});
    // The reference stays usable as long as the window lives, so the window is held in a local for
    // the whole test.
    IVfbCallbacks& callbacks = *vfb().callbacks();
    try {
        callbacks.onRenderButton(4);
        // FAIL also leaves the test, so nothing below runs if the button raised no stop.
        FAIL() << "no stop";
    } catch (const StopException& e) {
        // The stop is told from others by the file name and line it carries; both are fixed values
        // that this test pins.
        EXPECT_EQ(e.file(), String(u"fbWindows/WxCustomFbWindow"));
        EXPECT_EQ(e.line(), 167);
    }
    // No render in progress: stopping asks nothing of the core.
    callbacks.onStop(true);
    EXPECT_FALSE(core->isAborted());

    // Resizes restart only interactive renders.
    settings->setProperty(SettingId::FRAME_BUFFER_DIVIDER, 2.f);
    callbacks.onVfbResized(800, 600);
    EXPECT_TRUE(recorded(u"vfb.onResized").empty());
    settings->setProperty(SettingId::INTERACTIVE, true);
    // The same size as in the call before. Only the interactive setting has changed, so that
    // setting alone decides whether the resize is passed on.
    callbacks.onVfbResized(800, 600);
    EXPECT_EQ(recorded(u"vfb.onResized").size(), 1u);

    const VfbTabState tabs{1, true, 250, {false}};
    // A tab change by the user must be in the state map, and the state file must exist, as soon as
    // the call returns and not only at shutdown.
    vfb().userChangesTabs(tabs);
    EXPECT_EQ(MaxEnvironment::instance()->getUiStates()[UiStateId::VFB_TAB_STATE], tabs.serialize());
    EXPECT_TRUE(std::filesystem::exists(MaxEnvironment::instance()->getUiStateFilePath().toStd()));
}

TEST_F(FbWindowsTest, SaveAllChannelsWritesTheBeautyAndOneFilePerElementBesideIt) {
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    // The format is registered for this test only and removed at its end. The checks in between
    // are EXPECTs, which don't leave the test, so a failed one still lets the removal run.
    classes.addClass(imageFormatClassDesc(1));
    TestFolder folder;
    // The folder has a dot in its name on purpose. Putting the element's name before the first dot
    // of the path would turn my.dir/all.vjpg into my_Diffuse.dir/all.vjpg.
    std::filesystem::create_directories(folder.root() / "my.dir");
    IFrameBuffer& frameBuffer = *core->getFrameBuffer();
    frameBuffer.resize({2, 2});
    for (const bool withElements : {false, true}) {
        if (withElements) {
            RenderElementData diffuse;
            diffuse.set(diffuse.name, String(u"Diffuse"));
            frameBuffer.addElement(diffuse);
            RenderElementData odd;
            // A colon can't stand in a Windows file name, so this element is expected as
            // all_Z_depth.vjpg.
            odd.set(odd.name, String(u"Z:depth"));
            frameBuffer.addElement(odd);
            frameBuffer.resize({2, 2});
        }
        // Each round has its own base name, so files of the first round can't pass for files of
        // the second.
        const std::string name = withElements ? "my.dir/all" : "my.dir/beauty";
        BitmapInfo chosen(String::fromUtf8(folder.path(name + ".vjpg").nativeUtf8()).toWide().c_str());
        saveAllChannelsToFiles(frameBuffer, chosen, nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder.root() / (name + ".vjpg")));
        EXPECT_EQ(std::filesystem::exists(folder.root() / (name + "_Diffuse.vjpg")), withElements);
        EXPECT_EQ(std::filesystem::exists(folder.root() / (name + "_Z_depth.vjpg")), withElements);
    }
    // The dot of the folder is no extension: nothing lands beside the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "my_Diffuse.dir"));
    // A default iterator marks the end of a directory, so this counts the entries: my.dir is the
    // only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()), {}), 1);
    classes.removeClass(imageFormatClassDesc(1));
}

TEST_F(FbWindowsTest, MaxWindowFollowsItsBitmapUntil3dsMaxDeletesIt) {
    const SharedPtr<MaxFbWindow> window = MaxFbWindow::create(*core);
    EXPECT_EQ(window->getType(), 1);
    // No render has begun, so there is no bitmap to show and the call reports false.
    EXPECT_FALSE(window->show(true));

    Bitmap* output = makeBitmap(4, 4);
    // This flag stays on for the rest of the test. Only the VFB type changes later, so the hiding
    // there is due to the type.
    GetCOREInterface()->SetRendShowVFB(TRUE);
    settings->setProperty(SettingId::VFB_TYPE, 1);
    window->beginRender(output);
    EXPECT_TRUE(output->IsDisplayed());
    // Taken after the first beginRender, so it already includes whatever output the window added.
    const int outputs = output->NumOutputs();
    // The same bitmap again keeps its one listener.
    window->beginRender(output);
    EXPECT_EQ(output->NumOutputs(), outputs);
    window->endRender();

    // vfb.type 0 hides 3ds Max's window at the start of a render.
    settings->setProperty(SettingId::VFB_TYPE, 0);
    window->beginRender(output);
    EXPECT_FALSE(output->IsDisplayed());
    window->endRender();

    // 3ds Max deletes the bitmap: nothing touches it afterwards.
    bitmaps.clear();
    // The list was emptied just before, or TearDown would delete this bitmap a second time.
    output->DeleteThis();
    EXPECT_EQ(window->displayBitmap(), nullptr);
    window->refresh(true);
    window->endRender();
    // With its bitmap gone the window is back where it started: nothing to show, as before the
    // first render.
    EXPECT_FALSE(window->show(true));
}

TEST(DockedPlacementTest, LetterboxAndPicks) {
    // A 400 x 225 frame buffer at divider 2 in an 800 x 600 viewport: drawn 800 x 450, 75 pixels from the top.
    const DockedPlacement letterbox = dockedPlacement({800, 600}, Pixel(400, 225), 2.f);
    EXPECT_TRUE(letterbox.drawImage);
    EXPECT_EQ(letterbox.x0, 0);
    // The drawn height is 225 x 2 = 450, which leaves 150 of 600 rows, half of them above the
    // image.
    EXPECT_EQ(letterbox.y0, 75);
    // The centre of the viewport is the centre pixel of the frame buffer; the letterbox border picks nothing.
    EXPECT_EQ(dockedPixelAt(letterbox, {400, 300}), Optional<Pixel>(Pixel(200, 112)));
    // The image covers rows 75 to 524, so row 50 lies above it and row 560 below. For the centre,
    // (300 - 75) / 2 = 112.5 drops to row 112.
    EXPECT_EQ(dockedPixelAt(letterbox, {400, 50}), NONE);
    EXPECT_EQ(dockedPixelAt(letterbox, {400, 560}), NONE);
    // Without a frame buffer size there is nothing to place.
    EXPECT_FALSE(dockedPlacement({800, 600}, NONE, 1.f).drawImage);
    // At divider 2 this image would be 200 x 200 and fill neither side of the viewport, so it
    // isn't drawn.
    EXPECT_FALSE(dockedPlacement({800, 600}, Pixel(100, 100), 2.f).drawImage);

    const RECT client{0, 0, 800, 600};
    struct Zone {
        Pixel point;
        bool button;
    };
    // The points sit on the edges of the zone: rows 1 and 31 are in, 0 and 32 are out; column 799,
    // the last of the client area, is in, while 672 and 800 are out.
    for (const Zone& z : {Zone{{700, 1}, true}, Zone{{799, 31}, true}, Zone{{700, 0}, false}, Zone{{700, 32}, false},
                          Zone{{672, 10}, false}, Zone{{800, 10}, false}}) {
        EXPECT_EQ(isSwitchButtonZone(client, z.point), z.button) << z.point.x << ", " << z.point.y;
    }

    EXPECT_EQ(dockedPlaceholderText(false, false), String(u"Select Vantor as active renderer to enable IR."));
    EXPECT_EQ(dockedPlaceholderText(true, true), String(u"[waiting for render/resize]"));
    EXPECT_EQ(dockedPlaceholderText(true, false), String(u"Click to start interactive session."));
    // Both results agree with a quarter of the shorter side, rounded down: 3 / 4 gives 0 and 8 / 4
    // gives 2.
    EXPECT_EQ(dockedLogoHalfSide({3, 100}), 0);
    EXPECT_EQ(dockedLogoHalfSide({8, 100}), 2);
}

TEST(DockedPixelsTest, BytesAreBlueGreenRedClampedAndRounded) {
    PixelRows rows;
    rows.width = 3;
    rows.height = 1;
    rows.stride = 3;
    rows.pixels = {Rgb(0.5f, 2.f, -1.f, 1.f), Rgb(1.f, 0.f, 0.25f, 1.f), Rgb(0.f, 0.f, 0.f, 1.f)};
    // Four bytes for each of three pixels, preset to 7 so that bytes the conversion leaves alone
    // can be recognised.
    std::vector<u8> buffer(12, 7);
    convertDockedPixels(rows, buffer);
    // First pixel: blue -1 is clamped to 0, green 2 to 255, and red 0.5 x 255 = 127.5 rounds to
    // 128. In the second, blue 0.25 gives 63.75 and so 64. The fourth byte of each pixel keeps its
    // 7.
    EXPECT_THAT(buffer, ElementsAre(0, 255, 128, 7, 64, 0, 255, 7, 0, 0, 0, 7));
    // Repeated conversions at one size keep the buffer.
    const u8* data = buffer.data();
    convertDockedPixels(rows, buffer);
    // An unchanged address means that the vector didn't reallocate.
    EXPECT_EQ(buffer.data(), data);
}

namespace {

/// Answers every pick with what the test set and records the focus distances it was given.
class LookupDouble final : public ISceneLookup {
public:
    PickedNode findPickedNode(const PickObjectResult&) override { return answer; }
    void setCameraFocusFromPick(const f32 distance, const PickObjectResult&) override { focuses.push_back(distance); }
    // Read at the time of each pick, so a test can change it between two picks.
    PickedNode answer;
    std::vector<f32> focuses;
};

} // namespace

TEST_F(FbWindowsTest, RightClickPickOffersTheLookupsAnswerAndTheFocusByCamera) {
    const auto lookup = makeShared<LookupDouble>();
    const SharedPtr<WxCustomFbWindow> window = WxCustomFbWindow::create(*core, lookup);
    PickObjectResult pick;
    pick.hit = true;
    // The list may already hold menus from earlier; this count is used below to cut them off.
    const size_t shownBefore = WinApiStandIn_shownMenus().size();

    // Empty space, an orthographic camera: the error text and the focus hint, neither with an action.
    lookup->answer = PickedNode{nullptr, u"No object associated with this geometry", NONE};
    // The choice is queued before the pick because the menu opens and is answered inside
    // userPicks.
    WinApiStandIn_queuePopupMenuChoice(L"No object associated with this geometry");
    vfb().userPicks(pick, MouseButton::RIGHT);
    // A perspective camera: the focus item sets the picked distance.
    lookup->answer.focusDistance = 12.5f;
    WinApiStandIn_queuePopupMenuChoice(L"Set focus to this point");
    vfb().userPicks(pick, MouseButton::RIGHT);
    // A left click on empty space selects nothing and shows no menu.
    vfb().userPicks(pick, MouseButton::LEFT);

    std::vector<WinApiStandIn_ShownMenu> menus = WinApiStandIn_shownMenus();
    menus.erase(menus.begin(), menus.begin() + std::ptrdiff_t(shownBefore));
    // An ASSERT, because the checks below index both menus. Three picks give two menus, as the
    // left click opens none.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_THAT(menus[0].items,
                ElementsAre(L"No object associated with this geometry", L"Setting focus requires perspective camera"));
    EXPECT_THAT(menus[1].items, ElementsAre(L"No object associated with this geometry", L"Set focus to this point"));
    // One entry only: choosing the error text in the first menu set no focus.
    EXPECT_THAT(lookup->focuses, ElementsAre(12.5f));
}

TEST_F(FbWindowsTest, OneDockedViewportAtATime) {
    // The docked window is expected to be the last one registered; its name and class id confirm
    // that before it is used.
    ViewWindow* const view = MaxStandIn::viewWindow(MaxStandIn::viewWindowCount() - 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::wstring(view->GetName()), L"Vantor Interactive");
    EXPECT_EQ(view->GetViewWindowClassID(), Class_ID(0x389bdc93, 0x398e27ac));
    EXPECT_EQ(view->CanCreate(), TRUE);
    EXPECT_EQ(view->NumberCanCreate(), 1);
    // A plain static control serves as the parent that 3ds Max would supply.
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    const HWND viewport = view->CreateViewWindow(parent, 0, 0, 640, 480);
    ASSERT_TRUE(IsWindow(viewport));
    EXPECT_EQ(view->CanCreate(), FALSE);
    EXPECT_EQ(view->NumberCanCreate(), 0);
    EXPECT_EQ(dockedFbClientSize(), IPoint2(640, 480));
    EXPECT_EQ(view->DestroyViewWindow(viewport), 0);
    EXPECT_FALSE(dockedFbWindowExists());
    EXPECT_EQ(view->CanCreate(), TRUE);
    // The parent goes last: destroying it earlier would take its child window along before
    // DestroyViewWindow was called.
    DestroyWindow(parent);
}

namespace {

/// A PNG format that keeps the pixel type of what it was asked to write.
class PngRecorder final : public BitmapIO {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"png"; }
    const MCHAR* LongDesc() override { return L"PNG Image File"; }
    const MCHAR* ShortDesc() override { return L"PNG"; }
    // Produces no file; reporting success lets the save run to its end while only the pixel type
    // is kept.
    BMMRES Write(int) override {
        writtenTypes().push_back(bi.Type());
        return BMMRES_SUCCESS;
    }
    // Create makes a new recorder each time, so the list is static and outlives them. It therefore
    // has to be cleared by the test that reads it.
    static std::vector<int>& writtenTypes() {
        static std::vector<int> types;
        return types;
    }
};

class PngRecorderDesc final : public ClassDesc {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new PngRecorder(); }
    const MCHAR* ClassName() override { return L"PngRecorder"; }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x41000, 0x41001); }
    const MCHAR* Category() override { return L""; }
};

} // namespace

TEST_F(FbWindowsTest, SavedPngIsSixteenBitAndAVrRenderWithWarpsWarnsOnce) {
    PngRecorderDesc png;
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    // The description lives on the stack of this test and has to leave the directory before the
    // test returns.
    classes.addClass(&png);
    PngRecorder::writtenTypes().clear();
    TestFolder folder;
    core->getFrameBuffer()->resize({2, 2});
    const SharedPtr<WxCustomFbWindow> window = WxCustomFbWindow::create(*core, {});
    Bitmap* output = makeBitmap(2, 2);
    auto* dummy = new DummyStorageIo();
    CameraData camera;
    camera.set(camera.vrEnabled, true);
    camera.set(camera.type, CameraType::SPHERICAL);
    dummy->setCameraData({}, camera);
    // Together with the VR camera set above, this warp makes up the case that has to be warned
    // about. Both are in place before the render begins.
    dummy->warpList().addWarp(Pos(0.f, 1.f, 0.f), 1.f, NONE, u"Door", u"hall");
    output->AddOutput(dummy);
    window->beginRender(output);

    const std::wstring path = String::fromUtf8(folder.path("shot.png").nativeUtf8()).toWide();
    // Supplies the file name the dialog will return, so it must be set before saveImage opens it.
    TheManager->scriptFileDialog(path);
    vfb().callbacks()->saveImage(*core->getFrameBuffer(), FrameBufferChannel::BEAUTY);
    // BMM_TRUE_64 holds 16 bits for each of its four channels.
    EXPECT_THAT(PngRecorder::writtenTypes(), ElementsAre(BMM_TRUE_64));
    i32 warnings = 0;
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        // The window may hold other messages as well, so only those with id 51 are counted.
        warnings += message.id == 51 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    // A cancelled dialog saves nothing.
    TheManager->scriptFileDialog(std::nullopt);
    vfb().callbacks()->saveImage(*core->getFrameBuffer(), FrameBufferChannel::BEAUTY);
    EXPECT_EQ(PngRecorder::writtenTypes().size(), 1u);
    window->endRender();
    classes.removeClass(&png);
}
