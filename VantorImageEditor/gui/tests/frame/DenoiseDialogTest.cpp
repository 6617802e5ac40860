#include "gui/components/BloomGlarePanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/components/SharpenBlurPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/windows/DenoiseSelectDialog.h"
#include "vantor/scene/ApertureDialog.h"

#include <thread>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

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
    dialog->setElements({MARKED, PLAIN, OTHER}, false);
    dialog->setAvailableModes({2, 1});
    EXPECT_EQ(dialog->getSelectedElements(), (Stack<ElementInfo>{MARKED}));
    EXPECT_TRUE(dialog->otherElementsNote()->IsShown());
    EXPECT_TRUE(dialog->denoiseButton()->IsEnabled());

    i32 reports = 0;
    const Function<void()> ruleOfTheDialog = dialog->elementPanel()->onSelectionChanged;
    dialog->elementPanel()->onSelectionChanged = [&reports, ruleOfTheDialog] {
        ++reports;
        ruleOfTheDialog();
    };
    dialog->elementPanel()->inverseButton()->click();
    EXPECT_EQ(dialog->getSelectedElements(), (Stack<ElementInfo>{PLAIN, OTHER}));
    EXPECT_EQ(reports, 1);
    dialog->elementPanel()->noneButton()->click();
    EXPECT_FALSE(dialog->denoiseButton()->IsEnabled());
    dialog->elementPanel()->allButton()->click();
    EXPECT_EQ(ticked(), 3);
    EXPECT_TRUE(dialog->denoiseButton()->IsEnabled());
    dialog->elementPanel()->allButton()->click();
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
    const Case cases[] = {
        {"high quality first", {2, 1, 5}, true, true, false, false},
        {"fireflies only", {1}, false, false, true, true},
        {"AI without high quality", {5, 1}, true, false, true, false},
    };
    for (const Case& c : cases) {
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
    dialog->elementPanel()->allButton()->click();
    EXPECT_FALSE(dialog->denoiseButton()->IsEnabled());
    EXPECT_FALSE(dialog->otherElementsNote()->IsShown());
}

TEST_F(DialogFixture, DenoiseEndsWithTheOkId) {
    dialog->setElements({MARKED}, true);
    dialog->setAvailableModes({2});
    i32 result = 0;
    dialog->CallAfter([this] { dialog->denoiseButton()->click(); });
    result = dialog->ShowModal();
    EXPECT_EQ(result, 5100);
}

TEST_F(FrameFixture, TheApertureEditorOpensOnceAndWritesTheAperture) {
    load(Io::Path(u"a.vxr"));
    frame->openApertureEditor({100, 500});
    ASSERT_NE(frame->apertureController(), nullptr);
    ApertureDialog* editor = frame->apertureController()->dialog();
    EXPECT_EQ(editor->title(), String(u"Aperture Editor"));
    EXPECT_TRUE(editor->isShown());
    frame->openApertureEditor({100, 500});
    EXPECT_EQ(frame->apertureController()->dialog(), editor) << "a second open raises the same editor";

    ApertureParams changed = editor->data();
    const Property first = settings.getValue(ApertureParams::FIRST_ID);
    changed.set(ApertureParams::FIRST_ID,
                first.getType() == PropertyType::INT ? Property(first.asInt() + 1) : Property(first.asFloat() + 0.5f));
    editor->edit(changed);
    EXPECT_EQ(LensEffectsParams::loadApertureFromSettings(settings), changed);
    runEventsFor(10);
    EXPECT_EQ(editor->data(), changed) << "the open editor follows the settings";
}

TEST_F(FrameFixture, DenoiseMarksTheDenoisableElements) {
    load(Io::Path(u"a.vxr"));
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    frame->applyDenoiseResult();
    Stack<String> denoisable;
    for (const ElementInfo& element : graph->denoise.denoisableElements()) {
        denoisable.push(element.name);
    }
    for (const ElementInfo& element : graph->load.getElements()) {
        EXPECT_EQ((element.flags & 0x10) != 0, denoisable.contains(element.name)) << element.name.asUtf8();
    }
    graph->denoise.wait();
    runEventsFor(50);
}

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
    panel->Enable(true);
    EXPECT_FALSE(panel->denoiseButton()->IsEnabled()) << "Enable does not override the switch";
    std::thread([this] { settings.setValue(989, Property(true)); }).join();
    EXPECT_FALSE(panel->denoiseButton()->IsEnabled()) << "a worker's change waits for the event loop";
    runEventsFor(5);
    EXPECT_TRUE(panel->denoiseButton()->IsEnabled());
    EXPECT_TRUE(panel->amountSpinner()->IsEnabled());
}

TEST_F(PanelGateFixture, SharpeningOffDisablesAndKeepsItsValues) {
    auto* panel = new SharpenBlurPanel(host, &settings);
    settings.setValue(383, Property(true));
    settings.setValue(379, Property(0.5f));
    runEventsFor(5);
    settings.setValue(383, Property(false));
    runEventsFor(5);
    for (wxWindow* spinner :
         std::initializer_list<wxWindow*>{panel->sharpenAmount(), panel->sharpenRadius(), panel->blurRadius()}) {
        EXPECT_FALSE(spinner->IsEnabled());
    }
    EXPECT_EQ(panel->sharpenAmount()->getValue(), 0.5f);
    EXPECT_EQ(settings.getValue(379).asFloat(), 0.5f);
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
