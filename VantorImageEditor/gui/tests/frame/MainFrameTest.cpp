/*
 * Tests the main frame from outside, through its public panels, toolbar buttons, settings and
 * hand-made wx events. Most tests load a generated image, change a setting or send an event, run
 * events so that the frame can react, and then compare state flags, title, selection or the
 * dialogs shown. Dialog answers have to be queued before the events that bring up the dialog are
 * run. Some tests call the graph's report callbacks from a thread of their own to play a job
 * without running one.
 */
#include "base/image/ElementNames.h"
#include "gui/components/AuiNotebook.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/EditorSkin.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/LightMixPanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/windows/ProgressDialog.h"
#include "gui/windows/PropertyCurvesEditor.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/PixelProbe.h"

#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/spinctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

using Tulmar::Wx::DialogAnswer;
using Tulmar::Wx::DialogScript;

// Changing this setting is how the tests give the document an unsaved change.
constexpr i32 EXPOSURE = 340;

// The controls that are of no use without an image. Buttons 0, 1 and 8 are left out because they
// work from the start, so a new toolbar button shifts the indices here and in the tests.
Stack<wxWindow*> imageControls(MainFrame& frame) {
    const Stack<Tulmar::Wx::AutoSizedButton*> buttons = frame.toolbarButtons();
    return {frame.postPanel()->getSaveButton(),
            frame.lightMixPanel(),
            buttons[2],
            buttons[3],
            buttons[4],
            frame.elementSelector(),
            buttons[5],
            buttons[6],
            buttons[7]};
}

/// The sum of a picture's colour values, each weighed by its alpha.
i64 lightness(const wxBitmap& bitmap) {
    // Works on a copy as wxImage, since a wxBitmap gives no portable access to its pixels.
    const wxImage image = bitmap.ConvertToImage();
    i64 sum = 0;
    for (i32 y = 0; y < image.GetHeight(); ++y) {
        for (i32 x = 0; x < image.GetWidth(); ++x) {
            // A picture without an alpha channel counts as opaque. Grey 200 at alpha 128 adds 128
            // * 600 = 76800 against 153000 when opaque, so dimming shows up whether it lowers the
            // colours or the alpha.
            const i64 alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
            // The sum needs 64 bits: an opaque white pixel adds 255 * 765 = 195075, so some 11000
            // of them would pass the 32-bit range.
            sum += alpha * (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y));
        }
    }
    return sum;
}

// Collects the texts shown in the list, which can differ from the element names that
// selectedName() returns.
Stack<String> selectorLabels(const ElementComboBox& selector) {
    Stack<String> labels;
    for (i32 i = 0; i < selector.getCount(); ++i) {
        labels.push(selector.item(i).label);
    }
    return labels;
}

TEST_F(FrameFixture, TheImageControlsWaitForTheFirstImage) {
    for (wxWindow* control : imageControls(*frame)) {
        EXPECT_FALSE(control->IsEnabled()) << control->GetClassInfo()->GetClassName();
    }
    const Stack<Tulmar::Wx::AutoSizedButton*> buttons = frame->toolbarButtons();
    // The remaining toolbar buttons, which must be usable before any image is there.
    for (const i32 index : {0, 1, 8}) {
        EXPECT_TRUE(buttons[index]->IsEnabled());
    }

    load(Io::Path(u"/images/shot.vxr"));

    for (wxWindow* control : imageControls(*frame)) {
        EXPECT_TRUE(control->IsEnabled()) << control->GetClassInfo()->GetClassName();
    }
    const Stack<String> labels = selectorLabels(*frame->elementSelector());
    for (const String& expected :
         {String(u"BEAUTY"), String(u"Key"), String(u"Fill"), ElementNames::LIGHT_MIX_INTERACTIVE}) {
        EXPECT_TRUE(labels.contains(expected)) << expected.asUtf8();
    }
    // The beauty element is selected after a load: it is listed as BEAUTY, but its name is the
    // default String().
    EXPECT_EQ(frame->elementSelector()->selectedName(), String());
    const String title = settledTitle();
    EXPECT_TRUE(title.contains(u"(/images/shot.vxr, 64x48px, 1:1)")) << title.asUtf8();
    // One row for each light select element, here Key and Fill.
    EXPECT_EQ(frame->lightMixPanel()->rows().size(), 2);
}

// Starts the load directly instead of through load(), because the setting has to change while the
// progress prompt is open.
TEST_F(FrameFixture, OnlyTheFirstChangeAfterALoadMarksTheDocument) {
    frame->loadImages({Io::Path(u"a.vxr")});
    // A change while the load runs (its prompt is shown) marks nothing.
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        settings.setValue(EXPOSURE, Property(0.5f));
        runEventsUntil([this] { return !(frame->state() & MainFrame::LOADING); });
    }));
    ASSERT_TRUE(graph->load.wait());
    runEventsFor(20);
    // Compares the whole state, so a leftover LOADING flag would fail here just as an early
    // UNSAVED_CHANGES would.
    EXPECT_EQ(frame->state(), u32(MainFrame::IMAGE_LOADED));

    // Differs from the 0.5 set during the load, so this is a real change of value.
    settings.setValue(EXPOSURE, Property(1.5f));
    runEventsFor(10);
    EXPECT_EQ(frame->state(), u32(MainFrame::IMAGE_LOADED | MainFrame::UNSAVED_CHANGES));
    // The star for unsaved changes stands between the file name and the image size.
    EXPECT_TRUE(settledTitle().endsWith(u" *, 64x48px, 1:1)"));
}

TEST_F(FrameFixture, AFailedLoadKeepsTheDocumentAndTellsTheReason) {
    load(Io::Path(u"good.vxr"));
    // Affects the second load alone, as the loader looks at it when it is called.
    nextError = u"Cannot open \"bad.vxr\".";
    load(Io::Path(u"bad.vxr"), {DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id())});
    EXPECT_EQ(frame->state(), u32(MainFrame::IMAGE_LOADED));
    const auto shown = messages();
    ASSERT_GE(shown.size(), 1);
    // The progress prompts of both loads are recorded too, so the reason is looked for in the last
    // message.
    EXPECT_EQ(shown[shown.size() - 1].text, nextError);
    EXPECT_FALSE(frame->drawPanel()->IsFrozen());
}

TEST_F(FrameFixture, TheTitleNamesStateFilesAndZoom) {
    struct Case {
        const char* what;
        Stack<Io::Path> paths;
        i32 zoom;
        const char16_t* expected;
    };
    // The zoom level is a power of two: level 2 gives 4:1 and level -1 gives 1:2. With several
    // files the title names the first and counts the others, so four paths give "[and 3 more]".
    const Case cases[] = {
        {"one file", {Io::Path(u"/a.vxr")}, 0, u"(/a.vxr, 64x48px, 1:1)"},
        {"zoomed in twice", {Io::Path(u"/a.vxr")}, 2, u"(/a.vxr, 64x48px, 4:1)"},
        {"zoomed out", {Io::Path(u"/a.vxr")}, -1, u"(/a.vxr, 64x48px, 1:2)"},
        {"four merged, the first with the weights",
         {Io::Path(u"/a.vxr"), Io::Path(u"/b.vxr"), Io::Path(u"/c.vxr"), Io::Path(u"/d.vxr")},
         0,
         u"(/a.vxr [and 3 more], 64x48px, 1:1)"},
    };
    for (const Case& c : cases) {
        load(c.paths);
        // Set after the load, and put back below so that the checks after the loop start from 1:1.
        frame->drawPanel()->setZoomLevel(c.zoom);
        const String title = settledTitle();
        EXPECT_TRUE(title.contains(c.expected)) << c.what << ": " << title.asUtf8();
        frame->drawPanel()->setZoomLevel(0);
    }

    // While a job runs the title says so.
    frame->loadImages({Io::Path(u"/a.vxr")});
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        // Asks buildTitle() directly, because the title on the window is rebuilt with a delay and
        // could still be the old one.
        EXPECT_TRUE(frame->buildTitle().endsWith(u"(loading ...)"));
        runEventsUntil([this] { return !(frame->state() & MainFrame::LOADING); });
    }));
    ASSERT_TRUE(graph->load.wait());
    runEventsFor(20);

    // The save asks for a file first and shows its progress prompt afterwards, so the answers are
    // queued in that order.
    DialogScript::push(DialogAnswer::path(scratchFile(u"saved.vxr")));
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        EXPECT_TRUE(frame->buildTitle().endsWith(u"(saving ...)")) << frame->buildTitle().asUtf8();
        runEventsUntil([this] { return !(frame->state() & MainFrame::SAVING); });
    }));
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    ASSERT_TRUE(graph->saveVxr.wait());
    // wait() covers the job alone; the prompt still has to be shown and answered through events.
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    EXPECT_FALSE(settledTitle().contains(u"saving")) << "the end of the save takes it back";
}

TEST_F(FrameFixture, ControlKeysZoomScrollAndStepThroughElements) {
    load(Io::Path(u"a.vxr"));
    DrawPanel* canvas = frame->drawPanel();
    ElementComboBox* selector = frame->elementSelector();
    // Calls the handler directly with a made-up key event. The result tells whether the frame let
    // the key pass: a new event is not skipped, so false means that the frame kept it.
    const auto press = [this](const i32 key, const i32 modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(frame);
        frame->onCharHook(event);
        return event.GetSkipped();
    };
    struct Case {
        const char* what;
        i32 key;
        i32 modifiers;
        i32 zoomBefore;
        i32 zoomAfter;
        bool skipped;
    };
    const Case cases[] = {
        {"Ctrl+1 zooms in", '1', wxMOD_CONTROL, 0, 1, false},
        {"Ctrl++ zooms in", '+', wxMOD_CONTROL, 0, 1, false},
        {"Ctrl+= zooms in", '=', wxMOD_CONTROL, 0, 1, false},
        {"Ctrl+/ zooms out", '/', wxMOD_CONTROL, 0, -1, false},
        {"Ctrl+- zooms out", '-', wxMOD_CONTROL, 0, -1, false},
        {"Ctrl+0 resets", '0', wxMOD_CONTROL, 3, 0, false},
        {"Ctrl+Shift+0 goes on", '0', wxMOD_CONTROL | wxMOD_SHIFT, 3, 3, true},
        {"0 alone goes on", '0', 0, 3, 3, true},
        {"Ctrl+Q goes on", 'Q', wxMOD_CONTROL, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Every case sets its own starting level, so none depends on the one before. The cases
        // that let the key pass start at a level other than 0, which would reveal an unwanted
        // reset.
        canvas->setZoomLevel(c.zoomBefore);
        EXPECT_EQ(press(c.key, c.modifiers), c.skipped) << c.what;
        EXPECT_EQ(canvas->getZoomLevel(), c.zoomAfter) << c.what;
    }
    canvas->setZoomLevel(0);

    selector->selectIndex(0, false);
    // The key is kept by the frame even though there is no element to step to.
    EXPECT_FALSE(press(WXK_PAGEUP, wxMOD_CONTROL));
    EXPECT_EQ(selector->getSelectedIndex(), 0) << "PageUp on the first element does nothing";
    press(WXK_PAGEDOWN, wxMOD_CONTROL);
    EXPECT_EQ(selector->getSelectedIndex(), 1);
    selector->selectIndex(selector->getCount() - 1, false);
    press(WXK_PAGEDOWN, wxMOD_CONTROL);
    EXPECT_EQ(selector->getSelectedIndex(), selector->getCount() - 1) << "PageDown on the last does nothing";
    // The last element is still selected, so PageUp would have somewhere to go; an unchanged index
    // therefore proves that the disabled state stopped it.
    selector->Enable(false);
    press(WXK_PAGEUP, wxMOD_CONTROL);
    EXPECT_EQ(selector->getSelectedIndex(), selector->getCount() - 1) << "a disabled selector does not step";
}

TEST_F(FrameFixture, ALightMixChangeShowsTheMixedElement) {
    load(Io::Path(u"a.vxr"));
    ASSERT_EQ(frame->elementSelector()->selectedName(), String());
    settings.setValue(363, Property(Stack<f32>{2.f, 1.f}));
    // The frame reacts to a changed setting through events, so they must run before the selection
    // is read.
    runEventsFor(10);
    EXPECT_EQ(frame->elementSelector()->selectedName(), ElementNames::LIGHT_MIX_INTERACTIVE);

    // With BEAUTY alone the image has no light select elements, hence no mixed element to switch
    // to.
    nextElements = {BEAUTY};
    load(Io::Path(u"plain.vxr"));
    settings.setValue(363, Property(Stack<f32>{3.f}));
    runEventsFor(10);
    EXPECT_EQ(frame->elementSelector()->selectedName(), String()) << "without a mixed element the display stays";
}

TEST_F(FrameFixture, SwitchingCurvesOffHidesTheOpenCurvesWindow) {
    load(Io::Path(u"a.vxr"));
    settings.setValue(369, Property(true));
    runEventsFor(10);
    frame->openCurvesEditor({100, 400});
    ASSERT_NE(frame->curvesEditor(), nullptr);
    EXPECT_TRUE(frame->curvesEditor()->IsShown());
    settings.setValue(369, Property(false));
    runEventsFor(10);
    // The window is hidden, not destroyed: curvesEditor() still has to return it here and after
    // switching back on.
    EXPECT_FALSE(frame->curvesEditor()->IsShown());
    settings.setValue(369, Property(true));
    runEventsFor(10);
    // Switching the setting on again does not reopen the window; that takes openCurvesEditor().
    EXPECT_FALSE(frame->curvesEditor()->IsShown());
}

TEST_F(FrameFixture, ClosingTheSidePaneOnlyHidesIt) {
    ASSERT_TRUE(frame->isSidePanelShown());
    Tulmar::Wx::AutoSizedButton* button = frame->toolbarButtons()[8];
    // Measured while the pane is shown, as the reference for both the dimmed and the restored
    // picture.
    const i64 shown = lightness(button->bitmap());
    // Sends the event that wxAUI raises for the close button of a pane. The frame must veto it and
    // hide the pane itself, so that the pane stays managed and the toolbar button can bring it
    // back.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(&frame->auiManager());
    close.SetPane(&frame->auiManager().GetPane(frame->sideNotebook()));
    close.SetEventObject(frame);
    frame->ProcessWindowEvent(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_FALSE(frame->isSidePanelShown());
    EXPECT_LT(lightness(button->bitmap()), shown) << "the dimmed picture while the pane is hidden";
    frame->toolbarButtons()[8]->click();
    EXPECT_TRUE(frame->isSidePanelShown());
    // Exact equality: the button has its original picture again, not one brightened from the
    // dimmed copy.
    EXPECT_EQ(lightness(button->bitmap()), shown);
}

TEST_F(FrameFixture, ADoubleClickFitsTheFrameToTheImageWithinLimits) {
    // Sends the double click to the canvas inside the draw panel, then runs events so that the new
    // frame size and layout settle.
    const auto doubleClick = [this] {
        wxWindow* canvas = frame->drawPanel()->canvas();
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetEventObject(canvas);
        click.SetPosition({10, 10});
        canvas->GetEventHandler()->ProcessEvent(click);
        runEventsFor(20);
    };
    imageWidth = 1600;
    imageHeight = 1200;
    load(Io::Path(u"huge.vxr"));
    frame->SetSize(800, 500);
    runEventsFor(20);
    doubleClick();
    const wxRect area = wxDisplay(u32(wxDisplay::GetFromWindow(frame))).GetClientArea();
    const wxPoint position = frame->GetScreenPosition();
    // GetRight() and GetBottom() name the last pixel inside the area, hence the + 1. With an area
    // 1920 wide starting at 0 and the frame at x = 20, the width is 1919 + 1 - 20 = 1900.
    EXPECT_EQ(frame->GetSize(), wxSize(area.GetRight() + 1 - position.x, area.GetBottom() + 1 - position.y))
        << "as large as the display allows from where the frame stands";

    imageWidth = 16;
    imageHeight = 16;
    load(Io::Path(u"tiny.vxr"));
    frame->SetSize(1000, 800);
    runEventsFor(20);
    doubleClick();
    // No smaller than 720 x 405, nor than what the side panel's content needs: that shows whole, without a
    // scroll bar, and no more than a scroll step is left below it.
    wxSize smallest = frame->GetMinSize();
    // IncTo() takes the larger value on each axis: a minimum of 720 x 405 and a best size of 900 x
    // 380 give 900 x 405.
    smallest.IncTo(frame->GetBestSize());
    // Width only; the height is judged by the side panel's content below.
    EXPECT_EQ(frame->GetSize().x, smallest.x) << "a small image shrinks the frame as far as it goes";
    const PostprocessPanel* post = frame->postPanel();
    runEventsFor(50);
    EXPECT_LE(post->GetVirtualSize().y, post->GetClientSize().y);
    // With content 600 pixels high, a client height of up to 610 passes.
    EXPECT_LE(post->GetClientSize().y, post->GetBestVirtualSize().y + 10);
}

TEST_F(FrameFixture, ExitingWhileJobsRunReachesNoFreedWindow) {
    load(Io::Path(u"a.vxr"));
    settings.setValue(EXPOSURE, Property(3.f));
    runEventsFor(5);
    // Without an unsaved change, closing would not ask, and the answer queued below would have no
    // dialog to go to.
    ASSERT_TRUE(frame->state() & MainFrame::UNSAVED_CHANGES);
    settings.setValue(368, Property(true));
    settings.setValue(353, Property(1.f));
    // Both jobs are started just before closing, so that their reports can arrive while the frame
    // is going away.
    graph->bloomGlare.restart();
    graph->denoise.restart();
    DialogScript::push(DialogAnswer::buttonLabel(u"Exit without saving"));
    // The weak reference turns null when the window is deleted, where a plain pointer would dangle
    // and could not be tested.
    wxWeakRef<wxFrame> alive(frame);
    frame->Close();
    // Keeps TearDown from destroying the frame a second time.
    frame = nullptr;
    runEventsFor(50);
    EXPECT_FALSE(alive) << "the frame is gone";
    // The graph lives on; its reports now go nowhere.
    graph->bloomGlare.restart();
    graph->denoise.restart();
    EXPECT_TRUE(graph->bloomGlare.wait());
    // The denoise result is left open, since the job may fail on this image; what counts is that
    // it has ended before the events run.
    graph->denoise.wait();
    runEventsFor(20);
}

TEST_F(FrameFixture, DenoiseRunsTheFirstAvailableMode) {
    load(Io::Path(u"a.vxr"));
    const Stack<DenoisingMode> modes = graph->denoise.getAvailableModes();
    ASSERT_FALSE(modes.empty());
    // The image has no auxiliary data, so the job may end with a message.
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    frame->applyDenoiseResult();
    // Checked before the job ends: the chosen mode is written to the settings when the denoising
    // is requested.
    EXPECT_EQ(settings.getValue(996).asInt(), i32(modes[0]));
    graph->denoise.wait();
    // Gives a message from the finished job the chance to appear while its answer is still queued.
    runEventsFor(50);
}

TEST_F(FrameFixture, LoadWarningsShowOnceAfterTheImage) {
    load(Io::Path(u"a.vxr"));
    // Forgets the prompt of the first load, so that the count below starts at zero.
    DialogScript::clear();
    // Runs the callbacks on another thread, as a worker would, and joins it before the main thread
    // handles events. The callbacks must therefore not wait for the main thread, or the join would
    // never return.
    const auto report = [this](const Function<void()>& job) { std::thread(job).join(); };
    DialogScript::push(waitForJobEnd(MainFrame::LOADING));
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    // Plays a whole load without reading a file: the title brings up the prompt, the warnings are
    // collected, and the finish ends the loading state that the first answer waits for.
    report([this] {
        (*graph->load.progressTitle)(u"Loading");
        (*graph->load.warning)(u"First problem.");
        (*graph->load.warning)(u"Second problem.");
        (*graph->load.finished)(String());
    });
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    runEventsFor(10);
    const auto shown = messages();
    // The progress prompt and one message for both warnings, not one message per warning.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].text,
              String(u"Following problems have been encountered during loading:\n\nFirst problem.\n\nSecond problem."));

    DialogScript::clear();
    load(Io::Path(u"b.vxr"));
    EXPECT_EQ(messages().size(), 1) << "the next load starts without the old problems";
}

TEST_F(FrameFixture, AFailedSaveWithoutMessageEndsSilently) {
    load(Io::Path(u"a.vxr"));
    DialogScript::clear();
    DialogScript::push(waitForJobEnd(MainFrame::SAVING));
    // Plays a save that ends through the log message, with no text to show. The state must still
    // drop SAVING, which is what closes the prompt.
    std::thread([this] {
        (*graph->saveVxr.progressTitle)(u"Saving progress");
        (*graph->saveVxr.logMessage)(String());
    }).join();
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    runEventsFor(10);
    EXPECT_EQ(frame->state(), u32(MainFrame::IMAGE_LOADED));
    EXPECT_EQ(messages().size(), 1) << "only the progress prompt";
}

TEST_F(FrameFixture, AWheelOverAPanelScrollsItsScrollableAncestor) {
    load(Io::Path(u"a.vxr"));
    // Low enough that the panel's content does not fit; otherwise there would be nothing to
    // scroll.
    frame->SetSize(900, 420);
    runEventsFor(20);
    PostprocessPanel* panel = frame->postPanel();
    ASSERT_GT(panel->GetVirtualSize().y, panel->GetClientSize().y) << "the panel must be able to scroll";
    panel->Scroll(0, 0);
    wxWindow* child = panel->GetChildren()[0];
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // One notch towards the user, which scrolls down.
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    wheel.SetEventObject(child);
    // The position is relative to the child that gets the event, two pixels inside its corner.
    wheel.SetPosition(child->ScreenToClient(child->GetScreenPosition() + wxPoint(2, 2)));
    child->GetEventHandler()->ProcessEvent(wheel);
    // The event went to the child, yet the panel must have moved. GetViewStart() counts in scroll
    // units, not pixels.
    EXPECT_EQ(panel->GetViewStart().y, 4);
}

TEST_F(FrameFixture, TheSkinLeavesScrollBarsAndTheProbeTheirOwnColours) {
    // In the skin's colours, index 2 is the panel background and index 0 the text.
    const wxColour panelColour = Tulmar::Wx::toWxColour(editorSkin()[2]);
    EXPECT_EQ(frame->postPanel()->GetBackgroundColour(), panelColour);
    EXPECT_EQ(frame->postPanel()->GetForegroundColour(), Tulmar::Wx::toWxColour(editorSkin()[0]));
    DrawPanel* canvas = frame->drawPanel();
    for (wxWindow* root :
         std::initializer_list<wxWindow*>{canvas->verticalBar(), canvas->horizontalBar(), canvas->pixelProbe()}) {
        ASSERT_NE(root, nullptr);
        // Visits the bar or probe and all windows below it with a list of pending windows, so a
        // nested child cannot be missed.
        std::vector<wxWindow*> pending{root};
        while (!pending.empty()) {
            wxWindow* window = pending.back();
            pending.pop_back();
            // The walk sets the colours of what it skins; comparing colours could miss it where the skin's equal
            // the toolkit's defaults.
            EXPECT_FALSE(window->UseBackgroundColour()) << window->GetClassInfo()->GetClassName();
            EXPECT_FALSE(window->UseForegroundColour()) << window->GetClassInfo()->GetClassName();
            pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
        }
    }
}

TEST_F(FrameFixture, LightMixRowsOfALoadedImageTakeTheSkin) {
    load(Io::Path(u"/images/shot.vxr"));
    // Stops here if there are no rows, as the loop below would then pass without checking
    // anything.
    ASSERT_EQ(frame->lightMixPanel()->rows().size(), 2);
    const wxColour text = Tulmar::Wx::toWxColour(editorSkin()[0]);
    const wxColour background = Tulmar::Wx::toWxColour(editorSkin()[2]);
    for (const LightMixPanel::Row& row : frame->lightMixPanel()->rows()) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{row.nameText, row.intensitySpinner}) {
            // The colour must have been set on the control itself; the comparison alone could also
            // hold for an inherited or default colour.
            EXPECT_TRUE(control->UseForegroundColour()) << control->GetClassInfo()->GetClassName();
            EXPECT_EQ(control->GetForegroundColour(), text) << control->GetClassInfo()->GetClassName();
            EXPECT_EQ(control->GetBackgroundColour(), background) << control->GetClassInfo()->GetClassName();
        }
    }
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
