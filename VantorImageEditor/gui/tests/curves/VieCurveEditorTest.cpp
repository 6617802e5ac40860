/*
 * Drives a real curve editor window against a fake host and checks what its lists show, what its
 * buttons do to the curves and what the host is told. A test sets the fake's answers, opens the
 * window through create(), acts through the editor's accessors and reads the outcome from the
 * display or from the fake's records. File and message dialogs are answered from DialogScript: the
 * answers are pushed before the click that opens the dialogs, and the dialogs shown are read back
 * afterwards.
 */
#include "gui/windows/VieCurveEditor.h"
#include "CurveTestFiles.h"
#include "CurvesGuiFixture.h"
#include "FakeCurveInterface.h"
#include "gui/components/EditorSkin.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmarwx/Buttons.h"
#include "tulmarwx/ComboBox.h"
#include "tulmarwx/MessageDialog.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Wx;

namespace {

class CurveEditorTest : public CurvesGuiFixture {
protected:
    // Switched off before the base fixture goes, so that a test which turned the development
    // environment on does not leave four interpolations to a later test that counts two.
    void TearDown() override {
        setDevelopmentEnviro(false);
        CurvesGuiFixture::TearDown();
    }

    // Overwrites the editor pointer without destroying the window it held, so a test that creates
    // a second editor calls Destroy() and runEvents() on the first one before.
    VieCurveEditor* create(const Curves& curves = {Curve(), Curve(), Curve(), Curve()}) {
        editor = new VieCurveEditor(frame, u"Curves", editorSkin(), curves, fake);
        editor->Show();
        runEvents();
        return editor;
    }

    // Sends the event a list emits when its popup opens or closes, without opening one.
    // ProcessEvent runs the handlers before it returns, so the caller can check the host right
    // away.
    static void popup(Tulmar::Wx::ComboBox* list, const wxEventType type) {
        wxCommandEvent event(type, list->list()->GetId());
        event.SetEventObject(list->list());
        list->list()->GetEventHandler()->ProcessEvent(event);
    }

    // Shared with the editor, so its records can still be read after the window is destroyed.
    SharedPtr<FakeCurveInterface> fake = makeShared<FakeCurveInterface>();
    VieCurveEditor* editor = nullptr;
};

TEST_F(CurveEditorTest, offersTheExperimentalInterpolationsOnlyInTheDevelopmentEnvironment) {
    Curves curves{Curve(), Curve(), Curve(), Curve()};
    curves[CHANNEL_MASTER].interpolation = CurveInterpolation::LINEAR_SPLINES;
    create(curves);
    EXPECT_EQ(editor->GetTitle(), "Curves");
    ASSERT_EQ(editor->interpolationList()->getCount(), 2);
    EXPECT_EQ(editor->interpolationList()->item(1).label, u"Linear splines");
    EXPECT_EQ(editor->interpolationList()->getSelectedIndex(), 1) << "starts at the brightness curve's";
    EXPECT_EQ(editor->channelList()->getCount(), 4);
    EXPECT_EQ(editor->histogramList()->getSelectedIndex(), 0);
    // A top-level window is only marked for deletion by Destroy(); the event loop deletes it.
    editor->Destroy();
    runEvents();
    // Outside the development environment the list has two entries and this one is not among them,
    // so nothing is selected.
    curves[CHANNEL_MASTER].interpolation = CurveInterpolation::UNIFORM_CUBIC;
    create(curves);
    EXPECT_EQ(editor->interpolationList()->getSelectedIndex(), -1) << "an interpolation the list does not show";
    editor->Destroy();
    runEvents();

    // Set before the editor is created, as the list goes from two entries to four and the chordal
    // one lands at index 3.
    setDevelopmentEnviro(true);
    curves[CHANNEL_MASTER].interpolation = CurveInterpolation::CHORDAL_CUBIC;
    create(curves);
    ASSERT_EQ(editor->interpolationList()->getCount(), 4);
    EXPECT_EQ(editor->interpolationList()->item(3).label, u"(EXP) Chordal cubic");
    EXPECT_EQ(editor->interpolationList()->getSelectedIndex(), 3);
}

TEST_F(CurveEditorTest, keepsTheGridWhenTheHostCannotPick) {
    create();
    ASSERT_NE(editor->pickButton(), nullptr);
    const wxSize withPick = editor->GetSize();
    editor->Destroy();
    runEvents();
    // Must be set before create(), because the editor is built with or without the pick button.
    fake->pickAvailable = false;
    create();
    EXPECT_EQ(editor->pickButton(), nullptr);
    EXPECT_FALSE(editor->isPickOn());
    EXPECT_EQ(editor->GetSize(), withPick);
    // Equal x positions show that the buttons stay in their column although the pick button is
    // gone.
    EXPECT_EQ(editor->equalizeButton()->GetPosition().x, editor->resetButton()->GetPosition().x);
}

TEST_F(CurveEditorTest, tellsTheHostOfTheWindowAndOfOpenPopups) {
    create();
    EXPECT_EQ(fake->registered, Stack<wxWindow*>{editor});
    popup(editor->channelList(), wxEVT_COMBOBOX_DROPDOWN);
    // The popup's list comes after the editor, and closing it removes that entry alone.
    EXPECT_EQ(fake->registered, (Stack<wxWindow*>{editor, editor->channelList()->list()}));
    popup(editor->channelList(), wxEVT_COMBOBOX_CLOSEUP);
    EXPECT_EQ(fake->registered, Stack<wxWindow*>{editor});
    // One request is expected, carrying the size the window really has, so the host can place it
    // as a whole.
    const Stack<Pixel> sizeAsked{{editor->GetSize().x, editor->GetSize().y}};
    EXPECT_EQ(fake->initialPositionRequests, sizeAsked);
    editor->Destroy();
    runEvents();
    EXPECT_TRUE(fake->registered.empty());
}

TEST_F(CurveEditorTest, growingTheWindowGrowsTheDisplayAndItsPlot) {
    create();
    const wxSize display = editor->display()->GetSize();
    const wxSize plot = editor->display()->plotSize();
    EXPECT_EQ(display, wxSize(266, 266));
    editor->SetSize(editor->GetSize() + wxSize(50, 30));
    runEvents();
    EXPECT_EQ(editor->display()->GetSize(), display + wxSize(50, 30));
    EXPECT_EQ(editor->display()->plotSize(), plot + wxSize(50, 30));
    // The histogram is asked for one bin per pixel column of the plot: 50 pixels more width mean
    // 50 bins more, while the 30 pixels of height do not count.
    EXPECT_EQ(fake->histogramRequests.back().binCount, plot.x + 50);
}

TEST_F(CurveEditorTest, controlsDriveTheDisplay) {
    fake->histogramBin = [](i32) { return u64(1); };
    create();
    editor->channelList()->selectIndex(CHANNEL_BLUE, true);
    EXPECT_EQ(editor->display()->currentChannel(), CHANNEL_BLUE);
    editor->interpolationList()->selectIndex(1, true);
    EXPECT_EQ(editor->display()->curves()[CHANNEL_BLUE].interpolation, CurveInterpolation::LINEAR_SPLINES);
    editor->histogramList()->selectIndex(1, true);
    EXPECT_EQ(editor->display()->histogramType(), HistogramType::LOGARITHMIC);

    // A pick on a fresh curve adds a point between its two ends, which makes three. The drag it
    // begins is ended before the channel changes.
    editor->display()->pickPoint({0.5f, 0.5f});
    editor->display()->stopDragging();
    editor->channelList()->selectIndex(CHANNEL_RED, true);
    editor->display()->pickPoint({0.5f, 0.5f});
    editor->display()->stopDragging();
    // Entry 0 resets the current channel, red, from three points to two and leaves blue at three.
    // Entry 1 then reaches blue as well, though red is still current.
    editor->resetButton()->chooseEntry(0);
    EXPECT_EQ(editor->display()->curves()[CHANNEL_RED].points.size(), 2);
    EXPECT_EQ(editor->display()->curves()[CHANNEL_BLUE].points.size(), 3);
    editor->resetButton()->chooseEntry(1);
    EXPECT_EQ(editor->display()->curves()[CHANNEL_BLUE].points.size(), 2);

    // Equalizing writes 17 points into the master curve although red is the current channel, and
    // moves the histogram list to the cumulative type.
    editor->equalizeButton()->click();
    EXPECT_EQ(editor->histogramList()->getSelectedIndex(), i32(HistogramType::CUMULATIVE));
    EXPECT_EQ(editor->display()->curves()[CHANNEL_MASTER].points.size(), 17);
}

TEST_F(CurveEditorTest, aCancelledOrUnreadableLoadChangesNothingAndADamagedFileIsReported) {
    CurveFileFolder folder;
    create();
    const Curves before = editor->display()->curves();
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::cancel());
    editor->loadButton()->click();
    // Version 4, one curve of two points, cut short in its first point.
    const Io::Path damaged = folder.writeWords("bad.acv", {4, 1, 2, 0});
    // Both answers go in before the click: the path closes the file dialog, and OK closes the
    // error message that follows within the same click.
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::path(damaged));
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::buttonLabel(u"OK"));
    editor->loadButton()->click();
    EXPECT_EQ(editor->display()->curves(), before);
    // Gives a delayed change report time to arrive, so that an empty list means none was sent.
    advanceMs(200);
    EXPECT_TRUE(fake->changes.empty());

    const Stack<Tulmar::Wx::DialogRecord> shown = Tulmar::Wx::DialogScript::shown();
    // The cancelled file dialog, the file dialog given the damaged file, and the error message, in
    // that order.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2].kind, Tulmar::Wx::DialogKind::MESSAGE);
    EXPECT_EQ(shown[2].icon, Tulmar::Wx::ICON_ERROR);
    EXPECT_EQ(shown[2].text, u"Could not load the curves from \"" + damaged.genericStr() + u"\".");
    EXPECT_EQ(Tulmar::Wx::DialogScript::pendingAnswers(), 0);
    EXPECT_EQ(shown[0].kind, Tulmar::Wx::DialogKind::OPEN_FILE);
    EXPECT_EQ(shown[0].title, u"Select file");
    ASSERT_EQ(shown[0].filters.size(), 1);
    EXPECT_EQ(shown[0].filters[0].name, u"Photoshop curve files");
    EXPECT_EQ(shown[0].filters[0].extensions, Stack<String>{u"acv"});

    // Version 4, one curve, three points, each with its output before its input: 0 at 0, 200 at
    // 128 and 255 at 255.
    Tulmar::Wx::DialogScript::push(
        Tulmar::Wx::DialogAnswer::path(folder.writeWords("good.acv", {4, 1, 3, 0, 0, 200, 128, 255, 255})));
    editor->loadButton()->click();
    EXPECT_EQ(editor->display()->curves()[CHANNEL_MASTER].points.size(), 3);
}

TEST_F(CurveEditorTest, savesAndReportsASaveThatFailed) {
    CurveFileFolder folder;
    create();
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::path(folder.path("saved.acv")));
    editor->saveButton()->click();
    // A header of 4 bytes, then four curves, each with a 2-byte count and two points of 4 bytes: 4
    // + 4 * 10 = 44.
    EXPECT_EQ(folder.readBytes("saved.acv").size(), 4 + 4 * (2 + 2 * 4));

    // The parent folder does not exist, so the file cannot be created and the save has to fail.
    const Io::Path unwritable = folder.path("missing-folder/curves.acv");
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::path(unwritable));
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::buttonLabel(u"OK"));
    editor->saveButton()->click();
    const Stack<Tulmar::Wx::DialogRecord> shown = Tulmar::Wx::DialogScript::shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, Tulmar::Wx::DialogKind::SAVE_FILE);
    EXPECT_EQ(shown[0].title, u"Save as");
    EXPECT_EQ(shown[0].flags, 1);
    EXPECT_EQ(shown[2].kind, Tulmar::Wx::DialogKind::MESSAGE);
    EXPECT_EQ(shown[2].icon, Tulmar::Wx::ICON_ERROR);
    EXPECT_NE(shown[2].text.find(unwritable.genericStr()), -1) << "the message names the file";
    EXPECT_EQ(Tulmar::Wx::DialogScript::pendingAnswers(), 0);
}

} // namespace
