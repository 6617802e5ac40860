/*
 * Checks the denoise selection dialog, the aperture editor, the progress dialog and two effect
 * panels. The dialog and the panels are tried in a bare wxFrame, the rest in a main frame with its
 * pipeline. One rule runs through the tests: a change made or reported by a worker thread shows in
 * the windows only after the event loop has run, so runEventsFor() stands between the cause and
 * the check. Jobs are waited for separately, with wait() on the operator.
 */
#include "base/image/ElementNames.h"
#include "gui/components/BloomGlarePanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/components/SharpenBlurPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/windows/DenoiseSelectDialog.h"
#include "gui/windows/ProgressDialog.h"
#include "tulmarwx/StaticText.h"
#include "vantor/scene/ApertureDialog.h"

#include <atomic>
#include <thread>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

// The 0x10 flag is what makes an element start ticked. OTHER carries 0x8, to show that a different
// flag does not.
const ElementInfo MARKED{u"Diffuse", ElementInfo::RGB, 0x10};
const ElementInfo PLAIN{u"Reflect", ElementInfo::RGB, 0};
const ElementInfo OTHER{u"Refract", ElementInfo::RGB, 0x8};

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = new wxFrame(nullptr, wxID_ANY, "dialogs", wxPoint(30, 30), wxSize(400, 300));
        host->Show();
        dialog = new DenoiseSelectDialog(host, wxDefaultPosition);
    }
    // The dialog goes before the frame that is its parent, and the event loop then deletes both.
    void TearDown() override {
        dialog->Destroy();
        host->Destroy();
        runEventsFor(10);
    }
    i32 ticked() const { return dialog->getSelectedElements().size(); }

    wxFrame* host = nullptr;
    DenoiseSelectDialog* dialog = nullptr;
};

TEST_F(DialogFixture, MarkedElementsStartTickedAndTheButtonsSelect) {
    // Passing false brings up the note about other elements; the test without a mode passes true
    // and expects it hidden.
    dialog->setElements({MARKED, PLAIN, OTHER}, false);
    dialog->setAvailableModes({2, 1});
    EXPECT_EQ(dialog->getSelectedElements(), (Stack<ElementInfo>{MARKED}));
    EXPECT_TRUE(dialog->otherElementsNote()->IsShown());
    EXPECT_TRUE(dialog->denoiseButton()->IsEnabled());

    i32 reports = 0;
    // The dialog keeps its own handler in this slot, and that handler enables the denoise button.
    // The counter therefore wraps it, as replacing it would leave the button's state behind.
    const Function<void()> ruleOfTheDialog = dialog->elementPanel()->onSelectionChanged;
    dialog->elementPanel()->onSelectionChanged = [&reports, ruleOfTheDialog] {
        ++reports;
        ruleOfTheDialog();
    };
    // Turns the one ticked element off and the other two on, yet reports once for the whole change
    // and not once per element.
    dialog->elementPanel()->inverseButton()->click();
    EXPECT_EQ(dialog->getSelectedElements(), (Stack<ElementInfo>{PLAIN, OTHER}));
    EXPECT_EQ(reports, 1);
    dialog->elementPanel()->noneButton()->click();
    EXPECT_FALSE(dialog->denoiseButton()->IsEnabled());
    dialog->elementPanel()->allButton()->click();
    EXPECT_EQ(ticked(), 3);
    EXPECT_TRUE(dialog->denoiseButton()->IsEnabled());
    dialog->elementPanel()->allButton()->click();
    // Inverse, None and the first All make three reports; the second All changes nothing and adds
    // none.
    EXPECT_EQ(reports, 3) << "All on a fully ticked list reports nothing";
}

TEST_F(DialogFixture, TheModesDecideComboRadiusAndNotes) {
    struct Case {
        const char* what;
        Stack<i32> modes;
        bool comboEnabled;
        bool radiusEnabled;
        bool highQualityNote;
        bool aiNote;
    };
    // The first mode listed becomes the chosen one. The combo box needs more than one mode, and
    // the radius is enabled in the case where mode 2 is chosen. The high quality note shows where
    // 2 is absent, the AI note where 5 is absent.
    const Case cases[] = {
        {"high quality first", {2, 1, 5}, true, true, false, false},
        {"fireflies only", {1}, false, false, true, true},
        {"AI without high quality", {5, 1}, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The same dialog serves all the cases, so each one also shows that the state of the case
        // before is replaced.
        dialog->setElements({MARKED}, true);
        dialog->setAvailableModes(c.modes);
        runEventsFor(5);
        EXPECT_EQ(dialog->settings().getValue(996).asInt(), c.modes[0]) << c.what;
        EXPECT_EQ(dialog->modeComboBox()->IsEnabled(), c.comboEnabled) << c.what;
        EXPECT_EQ(dialog->radiusSpinner()->IsEnabled(), c.radiusEnabled) << c.what;
        EXPECT_EQ(dialog->highQualityNote()->IsShown(), c.highQualityNote) << c.what;
        EXPECT_EQ(dialog->aiModesNote()->IsShown(), c.aiNote) << c.what;
    }
    EXPECT_EQ(DenoiseSelectDialog::modeText(Property(4)), String(u"NVIDIA GPU AI"));
}

TEST_F(DialogFixture, WithoutAModeDenoiseStaysDisabled) {
    dialog->setElements({MARKED, PLAIN}, true);
    dialog->setAvailableModes({});
    EXPECT_FALSE(dialog->denoiseButton()->IsEnabled());
    // A full selection is not enough: the button needs a selected element and an available mode.
    dialog->elementPanel()->allButton()->click();
    EXPECT_FALSE(dialog->denoiseButton()->IsEnabled());
    EXPECT_FALSE(dialog->otherElementsNote()->IsShown());
}

TEST_F(DialogFixture, DenoiseEndsWithTheOkId) {
    dialog->setElements({MARKED}, true);
    dialog->setAvailableModes({2});
    i32 result = 0;
    // ShowModal() blocks until the dialog ends, so the click is queued first and runs inside the
    // modal loop.
    dialog->CallAfter([this] { dialog->denoiseButton()->click(); });
    result = dialog->ShowModal();
    // 5100 is the value of wxID_OK.
    EXPECT_EQ(result, 5100);
}

TEST_F(FrameFixture, TheApertureEditorOpensOnceAndWritesTheAperture) {
    load(Io::Path(u"a.vxr"));
    frame->openApertureEditor({100, 500});
    ASSERT_NE(frame->apertureController(), nullptr);
    ApertureDialog* editor = frame->apertureController()->dialog();
    EXPECT_EQ(editor->title(), String(u"Aperture Editor"));
    EXPECT_TRUE(editor->isShown());
    EXPECT_TRUE(editor->IsShown()) << "a window the user sees";
    // Placed beside the button, 90 pixels right of it and 250 above.
    EXPECT_EQ(editor->GetScreenPosition(), wxPoint(190, 250));
    EXPECT_EQ(editor->GetParent(), frame);
    frame->openApertureEditor({100, 500});
    EXPECT_EQ(frame->apertureController()->dialog(), editor) << "a second open raises the same editor";

    // With the effect on, every computation it finishes reaches the frame, which then repaints.
    settings.setValue(368, Property(true));
    settings.setValue(353, Property(1.f));
    // The frame restarts the effect from handed-over reactions, so the wait comes after the events: the job's
    // slot may only be swapped while no run reads it.
    runEventsFor(10);
    ASSERT_TRUE(graph->bloomGlare.wait());
    // Atomic because the finished reaction may run on the job's thread while the test reads the
    // count.
    std::atomic<i32> bloomGlareEnds = 0;
    // The frame's own reaction is kept and called from the counting one, so the frame still learns
    // of each end.
    const auto frameReaction = graph->bloomGlare.finished;
    ASSERT_TRUE(frameReaction && *frameReaction);
    graph->bloomGlare.finished =
        makeShared<Function<void(const String&)>>([&bloomGlareEnds, frameReaction](const String& text) {
            ++bloomGlareEnds;
            (*frameReaction)(text);
        });

    ApertureParams changed = editor->data();
    const Property first = settings.getValue(ApertureParams::FIRST_ID);
    // The new value must keep the property's type, so an integer goes up by 1 and a float by 0.5;
    // either way it differs from the old one.
    changed.set(ApertureParams::FIRST_ID,
                first.getType() == PropertyType::INT ? Property(first.asInt() + 1) : Property(first.asFloat() + 0.5f));
    editor->edit(changed);
    // The settings are checked before the loop runs, as edit() writes them at once. The editor's
    // own data is checked after it.
    EXPECT_EQ(LensEffectsParams::loadApertureFromSettings(settings), changed);
    runEventsFor(10);
    EXPECT_EQ(editor->data(), changed) << "the open editor follows the settings";
    ASSERT_TRUE(graph->bloomGlare.wait());
    EXPECT_GE(bloomGlareEnds.load(), 1) << "the saved aperture computed bloom and glare again";
    // Put back before the test ends, because the counting reaction refers to a local variable. The
    // wait above makes sure that no run is using the slot.
    graph->bloomGlare.finished = frameReaction;
    runEventsFor(10);
}

/// A main frame whose image can be denoised: the beauty comes with its squared layer.
class DenoiseFrameFixture : public FrameFixture {
protected:
    // The squared layer is queued before the base set-up, so it is among the elements of the image
    // loaded later. Without it the beauty would not count as denoisable.
    void SetUp() override {
        nextElements.push({ElementNames::squaredName(BEAUTY.name), ElementInfo::RGB, 0});
        FrameFixture::SetUp();
    }
    // Returns the names in the order the load reports them, so the result can be compared directly
    // with a list gathered from the denoise operator.
    Stack<String> flaggedNames(const u32 flag) {
        Stack<String> names;
        for (const ElementInfo& element : graph->load.getElements()) {
            if (element.flags & flag) {
                names.push(element.name);
            }
        }
        return names;
    }
};

TEST_F(DenoiseFrameFixture, DenoiseMarksTheDenoisableElements) {
    load(Io::Path(u"a.vxr"));
    Stack<String> denoisable;
    for (const ElementInfo& element : graph->denoise.denoisableElements()) {
        denoisable.push(element.name);
    }
    ASSERT_FALSE(denoisable.empty()) << "the squared beauty makes it denoisable";
    const Stack<DenoisingMode> modes = graph->denoise.getAvailableModes();
    ASSERT_FALSE(modes.empty());
    // Selection and mode are cleared first, so that what is found after applyDenoiseResult() was
    // put there by that call.
    graph->load.setElementFlags(Pipeline::DenoiseOperator::SELECTED, {});
    settings.setValue(996, Property(i32(DenoisingMode::NONE)));
    runEventsFor(5);
    ASSERT_TRUE(flaggedNames(Pipeline::DenoiseOperator::SELECTED).empty());
    ProgressDialog* progress = frame->progressDialog();
    ASSERT_TRUE(progress->text()->text().isEmpty());

    frame->applyDenoiseResult();
    EXPECT_EQ(flaggedNames(Pipeline::DenoiseOperator::SELECTED), denoisable);
    // With no mode set, the first available one is taken.
    EXPECT_EQ(settings.getValue(996).asInt(), i32(modes[0]));
    // The job is over before the loop hands its start and its end over, one right after the other.
    ASSERT_TRUE(graph->denoise.wait());
    runEventsFor(100);
    // The text stays after the dialog is hidden, so it still proves that the progress report
    // arrived although the dialog is already down.
    EXPECT_EQ(progress->text()->text(), String(u"Denoising progress")) << "the job ran and reported its progress";
    EXPECT_FALSE(progress->IsShown()) << "its end took the progress down";
}

TEST_F(DenoiseFrameFixture, OneHiddenProgressDialogServesEveryDenoise) {
    // Counts the frame's children by type, so a second dialog created for a later run would be
    // noticed.
    const auto progressDialogs = [this] {
        i32 count = 0;
        for (wxWindow* child : frame->GetChildren()) {
            count += dynamic_cast<ProgressDialog*>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    ProgressDialog* progress = frame->progressDialog();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->IsShown());
    EXPECT_EQ(progressDialogs(), 1);

    load(Io::Path(u"a.vxr"));
    // Setting 989 gates the denoise controls, so it has to be on before their disabling during a
    // run can be seen.
    settings.setValue(989, Property(true));
    runEventsFor(5);
    DenoisePanel* panel = frame->postPanel()->getDenoisePanel();
    ASSERT_TRUE(panel->denoiseButton()->IsEnabled());
    const Stack<wxWindow*> panelControls{panel->denoiseButton(), panel->customDenoiseButton(), panel->amountSpinner()};
    // Runs the report on another thread and joins it, so the report is complete on return and only
    // its hand-over to the event loop is still open.
    const auto report = [](const Function<void()>& job) { std::thread(job).join(); };
    // Calls the pipeline's reactions directly. No denoising runs, so the test decides when a job
    // starts and ends.
    const auto started = [this] { (*graph->denoise.progressTitle)(u"Denoising progress"); };
    const auto ended = [this] { (*graph->denoise.finished)(String()); };

    // A job whose end comes before the dialog is on screen must not leave it marked shown: the next one would not
    // show it.
    report([&] {
        started();
        ended();
    });
    runEventsFor(100);
    EXPECT_FALSE(progress->IsShown()) << "a quick job";

    // The second round shows that the dialog can come up again after it was hidden, and that it is
    // the same one.
    for (i32 run = 0; run < 2; ++run) {
        report(started);
        EXPECT_FALSE(progress->IsShown()) << "a worker's report waits for the event loop";
        runEventsFor(10);
        EXPECT_TRUE(progress->IsShown()) << "run " << run;
        EXPECT_EQ(progress->GetScreenPosition(), frame->drawPanel()->GetScreenPosition() + wxPoint(15, 15));
        EXPECT_EQ(progress->text()->text(), String(u"Denoising progress"));
        for (wxWindow* control : panelControls) {
            EXPECT_FALSE(control->IsEnabled()) << "run " << run;
        }

        report(ended);
        runEventsFor(10);
        EXPECT_FALSE(progress->IsShown()) << "run " << run;
        for (wxWindow* control : panelControls) {
            EXPECT_TRUE(control->IsEnabled()) << "run " << run;
        }
        EXPECT_EQ(frame->progressDialog(), progress);
        EXPECT_EQ(progressDialogs(), 1);
    }
}

// A bare frame and settings of its own for a single panel. The panel is a child of the frame and
// goes with it in TearDown(), while the settings it points to still exist.
class PanelGateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = new wxFrame(nullptr, wxID_ANY, "panels", wxPoint(30, 30), wxSize(400, 600));
        host->Show();
    }
    void TearDown() override {
        host->Destroy();
        runEventsFor(10);
    }
    Settings settings;
    wxFrame* host = nullptr;
};

TEST_F(PanelGateFixture, BlendingGatesTheDenoiseControlsAlsoFromAWorker) {
    auto* panel = new DenoisePanel(host, &settings);
    settings.setValue(989, Property(false));
    runEventsFor(5);
    // Enables the panel as a whole while the setting is off; the button must still follow the
    // setting.
    panel->Enable(true);
    EXPECT_FALSE(panel->denoiseButton()->IsEnabled()) << "Enable does not override the switch";
    // Joined before the check, so the setting has already changed and only the event loop is
    // missing for the button to follow.
    std::thread([this] { settings.setValue(989, Property(true)); }).join();
    EXPECT_FALSE(panel->denoiseButton()->IsEnabled()) << "a worker's change waits for the event loop";
    runEventsFor(5);
    EXPECT_TRUE(panel->denoiseButton()->IsEnabled());
    EXPECT_TRUE(panel->amountSpinner()->IsEnabled());
}

TEST_F(PanelGateFixture, SharpeningOffDisablesAndKeepsItsValues) {
    auto* panel = new SharpenBlurPanel(host, &settings);
    settings.setValue(383, Property(true));
    // Written while sharpening is on, so there is a value that switching it off could lose. 0.5
    // has an exact float form, which allows the plain comparisons at the end.
    settings.setValue(379, Property(0.5f));
    runEventsFor(5);
    settings.setValue(383, Property(false));
    runEventsFor(5);
    for (wxWindow* spinner :
         std::initializer_list<wxWindow*>{panel->sharpenAmount(), panel->sharpenRadius(), panel->blurRadius()}) {
        EXPECT_FALSE(spinner->IsEnabled());
    }
    // Both places are checked: the disabled field still shows the value and the settings still
    // hold it.
    EXPECT_EQ(panel->sharpenAmount()->getValue(), 0.5f);
    EXPECT_EQ(settings.getValue(379).asFloat(), 0.5f);
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
