/*
 * Opens and closes the renderer the way 3ds Max does and compares the messages left in the error
 * window with the expected ids, texts, levels and buttons. A test starts from defaults that give
 * no finding, changes a few host or renderer settings and then calls open(), which empties the
 * window first, so what is read afterwards belongs to that one run. Gamma, bitmap paging, the
 * network server flag, the logger mode and the registry are shared by the whole process, so they
 * are put back to known values between tests. Button callbacks are run straight from the recorded
 * messages, and their effect is read back from the settings or the pager.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/MaxLogger.h"
#include "VantorMax/core/RendererSettingIds.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/System.h"
#include "tulmarwx/DialogScript.h"
#include "vantor/render/MessageIds.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include <windows.h>

namespace Tulmar::Vantor {
namespace {

using testing::HasSubstr;

/// Open of a production render over a scene whose settings raise no finding.
class OpenChecksTest : public RenderFixture {
protected:
    // The host and the renderer are prepared before the dialog script is emptied, so dialogs
    // recorded up to that point do not count in a test that checks how many were shown. Answers
    // stay required during the test, which is why the paging test pushes one before it runs the
    // button.
    void SetUp() override {
        RenderFixture::SetUp();
        SetUpDefaults();
        Wx::DialogScript::clear();
        Wx::DialogScript::setAnswersRequired(true);
    }
    // Undoes process-wide state that would otherwise leak into other test classes: the development
    // flag, the dialog script, gamma, paging and the registry keys that the heap test writes. The
    // base fixture goes last, mirroring SetUp, where it came first.
    void TearDown() override {
        setDevelopmentEnviro(false);
        Wx::DialogScript::setAnswersRequired(false);
        Wx::DialogScript::clear();
        gammaMgr.Enable(FALSE);
        pager()->SetPageMode(IBitmapPager::kPageMode_Off);
        WinApiStandIn_ResetRegistry();
        RenderFixture::TearDown();
    }

    /// A fresh renderer, gamma 2.2, no bitmap paging, nothing selected, a workstation outside the development
    /// environment.
    void SetUpDefaults() {
        // Enabling and setting the value are separate steps, and both matter: the table below gets
        // message 15 for a wrong value and also for correction that is switched off.
        gammaMgr.Enable(TRUE);
        gammaMgr.SetDisplayGamma(2.2f);
        pager()->SetPageMode(IBitmapPager::kPageMode_Off);
        GetCOREInterface()->ClearNodeSelection();
        GetCOREInterface()->SetNetServer(FALSE);
        // Takes back what renderOnNetworkServer() changed. Without this and the line above it, a
        // network case in the table would make the cases after it report message 16 as well.
        MaxEnvironment::instance()->getLogger()->setMode(0);
        setDevelopmentEnviro(false);
        // Settings belong to the renderer, so the thread count has to be written after the new
        // renderer is in place. Installing a new one is also what drops the properties that an
        // earlier table case changed.
        installRenderer();
        // Zero means all threads, the same value that the "Use all threads" button writes, so the
        // thread check stays silent whatever machine runs the test.
        settings().setProperty(SettingId::RENDER_THREADS, 0);
    }

    /// 3ds Max runs as a network render server; its messages still reach the error window.
    static void renderOnNetworkServer() {
        // Both calls are needed: the first makes the checks treat the run as a network render, the
        // second sets the logger mode under which the messages can still be read from the window.
        GetCOREInterface()->SetNetServer(TRUE);
        MaxEnvironment::instance()->getLogger()->setMode(1);
    }
    static IBitmapPager* pager() { return dynamic_cast<IBitmapPager*>(GetCOREInterface(BITMAP_PAGER_INTERFACE)); }
    // The reference is tied to the renderer installed at the moment of the call. Ask again after
    // SetUpDefaults() instead of keeping it.
    IMaxSettings& settings() { return mRenderer->getSettings(); }

    // Runs one Open and Close pair on a 64 by 32 frame and returns what Open gave: 1 on success, 0
    // when it failed. The window is emptied before Open and not touched after Close, so messages
    // raised by either call are there for the test. Close is called even if Open failed, which the
    // failing notification test depends on.
    int open(const int renderType = RENDTYPE_NORMAL, const bool mtlEditor = false) {
        Ui::getErrorWindow().clear();
        RendParams params;
        params.rendType = renderType;
        params.inMtlEdit = mtlEditor;
        params.width = 64;
        params.height = 32;
        ViewParams view;
        const int result = mRenderer->Open(GetCOREInterface()->GetRootNode(), nullptr, &view, params, nullptr);
        mRenderer->Close(nullptr);
        return result;
    }

    // Keeps the order of the messages and any repeats, so an expected list such as {16, 18} also
    // fixes the order in which the checks report, and a check that reports twice fails the
    // comparison.
    std::vector<i32> shownIds() const {
        std::vector<i32> ids;
        for (const auto& [id, text] : shownMessages()) {
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(OpenChecksTest, CleanSceneGivesNoFinding) {
    EXPECT_EQ(open(), 1);
    // The text after the macro is evaluated only when the expectation fails, that is when there is
    // at least one message, so indexing element 0 does not touch an empty list.
    EXPECT_TRUE(shownMessages().empty()) << shownMessages()[0].second;
}

// Runs a table of single changes, each on a fresh set of defaults, with pairs placed on both sides
// of a limit. An empty expected list is as important as a filled one, since it shows where a check
// has to stay quiet.
TEST_F(OpenChecksTest, EachCheckReportsItsMessageAtItsBoundary) {
    const i32 processors = getSystemProcessorInformation().processorCount;
    // Made once and left unselected, then selected by a single case. SetUpDefaults() clears the
    // selection before the next case, and the node has to live until the loop is over because a
    // lambda holds its pointer.
    INode* const node = GetCOREInterface()->CreateObjectNode(nullptr);
    // One row: a label for failure output, the change applied after the defaults, the render type
    // passed to Open, and the exact ids expected in order.
    struct Case {
        const char* name;
        Function<void(IMaxSettings&)> change;
        int renderType;
        std::vector<i32> expected;
    };
    // The gamma rows show how narrow the tolerance is: 2.2000 passes while 2.2002, only 0.0002
    // away, is reported.
    const Case cases[] = {
        {"gamma 2.2002", [](IMaxSettings&) { gammaMgr.SetDisplayGamma(2.2002f); }, RENDTYPE_NORMAL, {15}},
        {"gamma 2.2000", [](IMaxSettings&) { gammaMgr.SetDisplayGamma(2.2000f); }, RENDTYPE_NORMAL, {}},
        {"gamma correction off", [](IMaxSettings&) { gammaMgr.Enable(FALSE); }, RENDTYPE_NORMAL, {15}},
        {"paging", [](IMaxSettings&) { pager()->SetPageMode(IBitmapPager::kPageMode_On); }, RENDTYPE_NORMAL, {14}},
        {"distributed, selected area",
         [](IMaxSettings& s) { s.setProperty(SettingId::DR_ENABLE, true); },
         RENDTYPE_SELECT,
         {16, 18}},
        {"distributed, viewport selection",
         [](IMaxSettings& s) {
             // With a normal render type the area check has nothing to say, so the viewport
             // selection mode alone gives 16. The row above gets 16 from the selected area
             // instead, plus 18 because no node is selected.
             s.setProperty(SettingId::DR_ENABLE, true);
             s.setProperty(SettingId::RENDER_SELECTED_MODE, 1);
         },
         RENDTYPE_NORMAL,
         {16}},
        // A network render server (quiet, so the window is forced) is checked as distributed rendering is.
        {"network server, selected area", [](IMaxSettings&) { renderOnNetworkServer(); }, RENDTYPE_SELECT, {16, 18}},
        {"network server, viewport selection",
         [](IMaxSettings& s) {
             renderOnNetworkServer();
             s.setProperty(SettingId::RENDER_SELECTED_MODE, 1);
         },
         RENDTYPE_NORMAL,
         {16}},
        {"network server, render selected without clearing",
         [](IMaxSettings& s) {
             renderOnNetworkServer();
             // Mode 2 is accepted as long as the frame buffer is cleared between renders or no
             // network is involved. The two rows that follow vary just the network part: the same
             // settings give nothing locally and 16 with distributed rendering.
             s.setProperty(SettingId::RENDER_SELECTED_MODE, 2);
             s.setProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS, false);
         },
         RENDTYPE_NORMAL,
         {16}},
        {"render selected without clearing, no network",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::RENDER_SELECTED_MODE, 2);
             s.setProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS, false);
         },
         RENDTYPE_NORMAL,
         {}},
        {"distributed, render selected without clearing",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::DR_ENABLE, true);
             s.setProperty(SettingId::RENDER_SELECTED_MODE, 2);
             s.setProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS, false);
         },
         RENDTYPE_NORMAL,
         {16}},
        {"selected area, nothing selected", [](IMaxSettings&) {}, RENDTYPE_SELECT, {18}},
        {"selected area, one node selected",
         [node](IMaxSettings&) { GetCOREInterface()->SelectNode(node); },
         RENDTYPE_SELECT,
         {}},
        {"high quality filter, AI denoiser",
         [](IMaxSettings& s) {
             // Message 77 needs both halves. Filter 7 is reported with denoising mode 5 here and
             // with mode 4 in the message test below, whereas filter 6 with mode 4 and filter 7
             // with mode 3 pass.
             s.setProperty(SettingId::IMAGE_FILTER_TYPE, 7);
             s.setProperty(SettingId::DENOISING_MODE, 5);
         },
         RENDTYPE_NORMAL,
         {77}},
        {"other filter, AI denoiser",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::IMAGE_FILTER_TYPE, 6);
             s.setProperty(SettingId::DENOISING_MODE, 4);
         },
         RENDTYPE_NORMAL,
         {}},
        {"high quality filter, other denoiser",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::IMAGE_FILTER_TYPE, 7);
             s.setProperty(SettingId::DENOISING_MODE, 3);
         },
         RENDTYPE_NORMAL,
         {}},
        {"threads: all but two",
         [processors](IMaxSettings& s) { s.setProperty(SettingId::RENDER_THREADS, std::max(processors - 2, 1)); },
         RENDTYPE_NORMAL,
         {}},
        {"max sample intensity 100",
         [](IMaxSettings& s) { s.setProperty(SettingId::MAX_SAMPLE_INTENSITY, 100.f); },
         RENDTYPE_NORMAL,
         {}},
        {"max sample intensity 100.5",
         [](IMaxSettings& s) { s.setProperty(SettingId::MAX_SAMPLE_INTENSITY, 100.5f); },
         RENDTYPE_NORMAL,
         {25}},
        {"max sample intensity 0",
         [](IMaxSettings& s) { s.setProperty(SettingId::MAX_SAMPLE_INTENSITY, 0.f); },
         RENDTYPE_NORMAL,
         {25}},
        {"max sample intensity 0 in the development environment",
         [](IMaxSettings& s) {
             // The same intensity of 0 gives message 25 in the row above. The flag set here
             // silences it and is process-wide, so it lasts until the next SetUpDefaults() clears
             // it.
             setDevelopmentEnviro(true);
             s.setProperty(SettingId::MAX_SAMPLE_INTENSITY, 0.f);
         },
         RENDTYPE_NORMAL,
         {}},
        {"legacy colour mapping",
         [](IMaxSettings& s) { s.setProperty(SettingId::LEGACY_COLOR_MAPPING_ORDER, true); },
         RENDTYPE_NORMAL,
         {53}},
        {"black tint",
         [](IMaxSettings& s) { s.setProperty(SettingId::TONE_MAPPING_TINT, Rgb(0.f, 0.f, 0.f)); },
         RENDTYPE_NORMAL,
         {27}},
        {"nearly black tint",
         [](IMaxSettings& s) { s.setProperty(SettingId::TONE_MAPPING_TINT, Rgb(0.f, 0.f, 0.001f)); },
         RENDTYPE_NORMAL,
         {}},
        {"noise limit with masks only",
         [](IMaxSettings& s) {
             // A noise limit with only masks rendered would never be reached, hence 87. The next
             // two rows add a pass limit of 10 or a time limit of 1, and either one is enough to
             // end the render and silence the message.
             s.setProperty(SettingId::SHADING_ONLY_ELEMENTS, true);
             s.setProperty(SettingId::NOISE_LIMIT, 0.01f);
         },
         RENDTYPE_NORMAL,
         {87}},
        {"noise limit with masks and a pass limit",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::SHADING_ONLY_ELEMENTS, true);
             s.setProperty(SettingId::NOISE_LIMIT, 0.01f);
             s.setProperty(SettingId::PASS_LIMIT, 10);
         },
         RENDTYPE_NORMAL,
         {}},
        {"noise limit with masks and a time limit",
         [](IMaxSettings& s) {
             s.setProperty(SettingId::SHADING_ONLY_ELEMENTS, true);
             s.setProperty(SettingId::NOISE_LIMIT, 0.01f);
             s.setProperty(SettingId::TIME_LIMIT, 1);
         },
         RENDTYPE_NORMAL,
         {}},
    };
    for (const Case& c : cases) {
        // Must come before the change, because it installs the renderer whose settings the change
        // is about to modify.
        SetUpDefaults();
        c.change(settings());
        open(c.renderType);
        EXPECT_EQ(shownIds(), c.expected) << c.name;
    }
    // The other side of the thread limit. Leaving two processors free is accepted, leaving three
    // free is reported: with 8 processors, 6 threads pass and 5 give message 20. On machines with
    // three or fewer the subtraction would give 0 or less, and 0 means all threads, so the case is
    // skipped there.
    if (processors > 3) {
        SetUpDefaults();
        settings().setProperty(SettingId::RENDER_THREADS, processors - 3);
        open();
        EXPECT_EQ(shownIds(), std::vector<i32>{20});
    }
    GetCOREInterface()->DeleteNode(node);
}

// Provokes six findings in one run and then works through them, so it also shows that one finding
// does not hide another. Callbacks are run while the window still holds the messages, and no
// second open() may come in between, as that would empty the window under the pointers.
TEST_F(OpenChecksTest, MessagesCarryTheirTextsLevelsAndButtons) {
    gammaMgr.SetDisplayGamma(1.8f);
    settings().setProperty(SettingId::IMAGE_FILTER_TYPE, 7);
    settings().setProperty(SettingId::DENOISING_MODE, 4);
    settings().setProperty(SettingId::MAX_SAMPLE_INTENSITY, 0.f);
    settings().setProperty(SettingId::LEGACY_COLOR_MAPPING_ORDER, true);
    settings().setProperty(SettingId::TONE_MAPPING_TINT, Rgb(0.f, 0.f, 0.f));
    pager()->SetPageMode(IBitmapPager::kPageMode_On);
    open();

    const LogMessage* const gamma = findMessage(15);
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->text, u"3ds max is configured to use incorrect gamma (1.8). Value of 2.2 is required for correct "
                           u"output.");
    EXPECT_EQ(gamma->isError, 1);
    EXPECT_EQ(gamma->flag, 1);
    // This finding has flag 1 but no button, so the flag can't be used to tell whether a message
    // has actions.
    EXPECT_EQ(gamma->actions.size(), 0);

    // The expected message together with the one property its button changes and the value that
    // property must have afterwards.
    struct Fix {
        i32 id;
        bool error;
        const char16_t* text;
        const char16_t* caption;
        i32 setting;
        Property fixed;
    };
    const Fix fixes[] = {
        {77, true, u"Using high quality pixel filtering with AI denoising is not supported.",
         u"Set image filter to 'Tent'", SettingId::IMAGE_FILTER_TYPE, Property(i32(2))},
        {25, false,
         u"Disabling 'max sample intensity' or setting it to high values can cause fireflies to appear in the image "
         u"that will never go away.",
         u"Reset to defaults", SettingId::MAX_SAMPLE_INTENSITY, Property(20.f)},
        {53, false,
         u"This scene was saved in Vantor 1.5 that had wrong order of color mapping operations, resulting in "
         u"unexpected color temperature behavior (blue tint). You should switch to the new order and save to get "
         u"more expected behavior.",
         u"Switch to correct order", SettingId::LEGACY_COLOR_MAPPING_ORDER, Property(false)},
        {27, false,
         u"'Color tint' in Tone Mapping controls is set to black, this will cause the image to always come out "
         u"completely black",
         u"Reset to defaults", SettingId::TONE_MAPPING_TINT, Property(Rgb(1.f, 1.f, 1.f))},
    };
    for (const Fix& fix : fixes) {
        const LogMessage* const message = findMessage(fix.id);
        ASSERT_NE(message, nullptr) << fix.id;
        EXPECT_EQ(message->text, fix.text) << fix.id;
        EXPECT_EQ(message->isError, fix.error ? 1 : 0) << fix.id;
        EXPECT_EQ(message->flag, 1) << fix.id;
        // Stops the test here if the count differs, because the next lines index the first action.
        ASSERT_EQ(message->actions.size(), 1) << fix.id;
        EXPECT_EQ(message->actions[0].caption, fix.caption) << fix.id;
        // A true result means that the button did its work. The setting is read back as well,
        // since the return value alone would not show which property was written or to what.
        EXPECT_TRUE(message->actions[0].callback()) << fix.id;
        EXPECT_EQ(settings().getProperty(fix.setting), fix.fixed) << fix.id;
    }

    const LogMessage* const paging = findMessage(14);
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging->text, u"You have 3ds Max bitmap paging enabled. This is known to drastically reduce performance "
                            u"of textures while rendering.");
    EXPECT_EQ(paging->isError, 1);
    EXPECT_EQ(paging->flag, 1);
    ASSERT_EQ(paging->actions.size(), 1);
    EXPECT_EQ(paging->actions[0].caption, u"Disable paging");
    // The button opens a dialog, and its answer has to be queued beforehand. Cancelling doesn't
    // undo anything: paging is expected to be off all the same, so the dialog merely informs the
    // user.
    Wx::DialogScript::push(Wx::DialogAnswer::cancel());
    EXPECT_TRUE(paging->actions[0].callback());
    EXPECT_EQ(pager()->GetPageMode(), IBitmapPager::kPageMode_Off);
    ASSERT_EQ(Wx::DialogScript::shown().size(), 1);
    EXPECT_EQ(Wx::DialogScript::shown()[0].title, u"Vantor Renderer");
    EXPECT_EQ(Wx::DialogScript::shown()[0].text,
              u"Bitmap paging disabled. You now have to save the scene and restart 3ds Max.");
}

// Combines settings that do not exclude one another and compares the complete list of texts in
// order. Message 16 appears three times, once each for the selected area, the viewport selection
// mode and the uncleared frame buffer, so the id alone doesn't identify a text.
TEST_F(OpenChecksTest, MessageTextsAreTheSystemsOwn) {
    settings().setProperty(SettingId::DR_ENABLE, true);
    settings().setProperty(SettingId::RENDER_SELECTED_MODE, 1);
    settings().setProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS, false);
    settings().setProperty(SettingId::SHADING_ONLY_ELEMENTS, true);
    settings().setProperty(SettingId::NOISE_LIMIT, 0.5f);
    const i32 processors = getSystemProcessorInformation().processorCount;
    // A single thread is reported from four processors up: with 4 it leaves three unused, with 3
    // it leaves just two, which is accepted.
    settings().setProperty(SettingId::RENDER_THREADS, 1);
    open(RENDTYPE_SELECT);
    std::vector<std::pair<i32, std::string>> expected = {
        {16, "Using 'Area to render: Selected' is not compatible with distributed/command-line rendering."},
        {16, "Using 'Render selected: Viewport selection' is not compatible with distributed/command-line rendering."},
        {16, "Using network rendering with 'Render selected' and 'Clear VFB between renders' off is not supported. "
             "The image may come out darker."},
        {18, "Using 'Area to render: Selected' with no selected objects in the viewport.\nAn empty scene will be "
             "rendered."},
    };
    // Inserted between 18 and 87 because the comparison is ordered. The condition has to match the
    // one around the button check below.
    if (processors > 3) {
        expected.emplace_back(20, "The system has " + std::to_string(processors) +
                                      " cores, but Vantor is configured to use only 1 - rendering will not run at "
                                      "optimal speed.");
    }
    expected.emplace_back(87, "Note that noise limit can not be used when rendering only masks. The rendering will "
                              "never end unless you also use pass or time limit.");
    EXPECT_EQ(shownMessages(), expected);
    // Errors and warnings without a button carry flag 0; the thread warning has its button and flag 1.
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        EXPECT_EQ(message.isError, message.id == 16 ? 1 : 0) << message.id;
        EXPECT_EQ(message.flag, message.id == 20 ? 1 : 0) << message.id;
    }
    if (processors > 3) {
        const LogMessage* const threads = findMessage(20);
        ASSERT_NE(threads, nullptr);
        EXPECT_EQ(threads->actions[0].caption, u"Use all threads");
        EXPECT_TRUE(threads->actions[0].callback());
        // Back to 0, the value that stands for all threads, not to the processor count.
        EXPECT_EQ(settings().getProperty(SettingId::RENDER_THREADS).asInt(), 0);
    }
}

// The button outlives the render that created it, so the user can press it after the renderer was
// replaced. It must then report false instead of writing to settings that are gone.
TEST_F(OpenChecksTest, FixButtonWithoutTheRendererDoesNothing) {
    settings().setProperty(SettingId::LEGACY_COLOR_MAPPING_ORDER, true);
    open();
    const LogMessage* const message = findMessage(53);
    ASSERT_NE(message, nullptr);
    // A copy of the action, so that calling it does not depend on the message staying in the
    // window while the renderer is taken away.
    const LogAction fix = message->actions[0];
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    // The fixture's own pointer is cleared along with the host's, so settings() must not be called
    // from here on.
    mRenderer = nullptr;
    EXPECT_FALSE(fix.callback());
}

// The option string holds one assignment per line. The known key is applied to the setting during
// open(), and the unknown key on the second line is reported with its whole line without undoing
// the first.
TEST_F(OpenChecksTest, StringOptionsGoThroughTheConfigurationLineParser) {
    settings().setProperty(SettingId::STRING_OPTIONS, String(u"main_passLimit = 33\nno_such_key = 1"));
    open();
    EXPECT_EQ(settings().getProperty(SettingId::PASS_LIMIT).asInt(), 33);
    const auto messages = shownMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].first, 2);
    EXPECT_EQ(messages[0].second, "Invalid string option: no_such_key = 1");
}

// The heap's state key has one value per program, named by the full path of the executable. An
// entry for an unrelated program must stay unreported, then an entry for 3ds Max is added and the
// render opened again.
TEST_F(OpenChecksTest, FaultTolerantHeapIsReportedOnlyForTheListedPrograms) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const DWORD enabled = 1;
    RegSetValueExW(key, L"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), sizeof(enabled));
    RegCloseKey(key);
    HKEY state = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH\\State", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &state, nullptr);
    const DWORD one = 1;
    RegSetValueExW(state, L"C:\\Tools\\other.exe", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    open();
    EXPECT_EQ(findMessage(40), nullptr);

    // The upper-case path is deliberate for the comparison: the message is expected to list plain
    // "3dsmax.exe", so the directory is dropped and letter case does not matter.
    RegSetValueExW(state, L"C:\\Program Files\\Autodesk\\3DSMAX.EXE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                   sizeof(one));
    RegCloseKey(state);
    open();
    const LogMessage* const message = findMessage(40);
    ASSERT_NE(message, nullptr);
    EXPECT_THAT(message->text.asUtf8(), HasSubstr("Affected executables are:\n  3dsmax.exe"));
    EXPECT_EQ(message->flag, 1);
}

// Makes both notifications throw. Open has to turn the exception into a result of 0 and a message,
// and Close, which open() still calls, has to report its own failure separately.
TEST_F(OpenChecksTest, FailuresDuringOpenAndCloseAreReportedInsteadOfReachingTheHost) {
    // Handlers of the pre-render (20) and post-render (0x15) notifications that Open and Close send.
    const auto failing = [](void*, NotifyInfo* info) {
        throw std::runtime_error("handler of " + std::to_string(info->intcode) + " failed");
    };
    RegisterNotification(failing, nullptr, 20);
    RegisterNotification(failing, nullptr, 0x15);
    // Starts at a value that Open does not return in these tests, so an exception that escaped
    // before the assignment can't pass for the expected 0.
    int result = -1;
    EXPECT_NO_THROW(result = open());
    // Unregistered before the assertions, because a failing ASSERT leaves the test at once and the
    // throwing handlers would stay active for the tests after it.
    UnRegisterNotification(failing, nullptr, 0x15);
    UnRegisterNotification(failing, nullptr, 20);
    EXPECT_EQ(result, 0);
    std::vector<std::string> errors;
    for (const auto& [id, text] : shownMessages()) {
        if (id == MessageId::INTERNAL_ERROR) {
            errors.push_back(text);
        }
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_THAT(errors[0], HasSubstr("handler of 20 failed"));
    // Handler 0x15 prints its code in decimal, hence 21.
    EXPECT_THAT(errors[1], HasSubstr("handler of 21 failed"));
}

// A gamma of 1 would give message 15 in a production render. For a material editor preview Open
// still returns 1, but neither the checks nor the pre-render notification take place.
TEST_F(OpenChecksTest, MaterialEditorPreviewsAreNotChecked) {
    gammaMgr.SetDisplayGamma(1.f);
    i32 preRender = 0;
    const auto count = [](void* counter, NotifyInfo*) { ++*static_cast<i32*>(counter); };
    // The host is handed the address of a local counter, so the handler has to be unregistered,
    // with the same address, before the function returns.
    RegisterNotification(count, &preRender, 20);
    EXPECT_EQ(open(RENDTYPE_NORMAL, true), 1);
    UnRegisterNotification(count, &preRender, 20);
    EXPECT_TRUE(shownMessages().empty());
    EXPECT_EQ(preRender, 0);
}

} // namespace
} // namespace Tulmar::Vantor
