#include "WxFixture.h"

#include "tulmarwx/MessageDialog.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/stattext.h>

#include <stdexcept>

using namespace Tulmar;
using namespace Tulmar::Wx;

namespace {

const MessageDialogButton KEEP(u"Keep current");
const MessageDialogButton DISCARD(u"Discard current");

/// Shows a dialog with the given controls, answered by `answer`, and answers its modal result.
int showAnswered(const Stack<const MessageDialogControl*>& controls, DialogAnswer answer) {
    DialogScript::push(std::move(answer));
    MessageDialog* dialog = MessageDialog::create(nullptr, u"Question", u"Discard?", ICON_QUESTION, controls);
    struct Destroy {
        MessageDialog* dialog;
        ~Destroy() { dialog->Destroy(); }
    } destroy{dialog};
    return dialog->ShowModal();
}

} // namespace

using MessageDialogTest = WxFixture;

TEST_F(MessageDialogTest, ScriptedAnswersBecomeTheModalResultWithoutBlocking) {
    const Stack<const MessageDialogControl*> full{&MessageDialogControl::OUTSIDE_CLOSE,
                                                  &MessageDialogControl::FRAME_ICON, &MessageDialogControl::FRAME_CLOSE,
                                                  &KEEP, &DISCARD};
    const Stack<const MessageDialogControl*> noCloseBox{&KEEP, &MessageDialogButton::CANCEL};
    struct Case {
        const char* name;
        const Stack<const MessageDialogControl*>* controls;
        DialogAnswer answer;
        int expected;
    };
    const Case cases[] = {
        {"button id", &full, DialogAnswer::button(DISCARD.id()), DISCARD.id()},
        {"button label", &full, DialogAnswer::buttonLabel(u"Keep current"), KEEP.id()},
        {"close box", &full, DialogAnswer::button(MessageDialogControl::FRAME_CLOSE.id()),
         MessageDialogControl::FRAME_CLOSE.id()},
        {"cancel uses the close box", &full, DialogAnswer::cancel(), MessageDialogControl::FRAME_CLOSE.id()},
        {"cancel without close box uses Cancel", &noCloseBox, DialogAnswer::cancel(), MessageDialogButton::CANCEL.id()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showAnswered(*c.controls, c.answer), c.expected);
    }
    EXPECT_EQ(DialogScript::pendingAnswers(), 0);
}

TEST_F(MessageDialogTest, AnswersThatDoNotFitTheDialogAreScriptFaults) {
    const Stack<const MessageDialogControl*> buttonsOnly{&KEEP, &DISCARD};
    struct Case {
        const char* name;
        DialogAnswer answer;
    };
    const Case cases[] = {
        {"a control it does not have", DialogAnswer::button(MessageDialogControl::FRAME_CLOSE.id())},
        {"an outside close it does not allow", DialogAnswer::button(MessageDialogControl::OUTSIDE_CLOSE.id())},
        {"a label it does not have", DialogAnswer::buttonLabel(u"Disable Anyway")},
        {"cancel without close box or Cancel", DialogAnswer::cancel()},
        {"a path", DialogAnswer::path(u"/tmp/a.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(showAnswered(buttonsOnly, c.answer), std::logic_error);
    }
}

TEST_F(MessageDialogTest, WithoutAnAnswerTheDialogFailsInsteadOfWaitingForAUser) {
    EXPECT_THROW(showOkDialog(nullptr, u"Vantor error", u"Unable to copy.", ICON_ERROR), std::logic_error);
    ASSERT_EQ(DialogScript::shown().size(), 1);
    EXPECT_EQ(DialogScript::shown()[0].title, String(u"Vantor error"));
}

TEST_F(MessageDialogTest, CodeReactingInsideTheModalLoopEndsItWithTheOutsideCloseId) {
    MessageDialog* seen = nullptr;
    DialogScript::push(DialogAnswer::whileShown([&seen](MessageDialog& dialog) {
        seen = &dialog;
        dialog.EndModal(MessageDialogControl::OUTSIDE_CLOSE.id());
        dialog.EndModal(KEEP.id()); // the first end counts, as in a real modal loop
    }));
    MessageDialog* dialog = MessageDialog::create(getWindowNativeHandle(frame), u"", u"Loading image.", ICON_HELP,
                                                  {&MessageDialogControl::OUTSIDE_CLOSE, &KEEP});
    EXPECT_EQ(dialog->GetParent(), frame);
    EXPECT_EQ(dialog->ShowModal(), MessageDialogControl::OUTSIDE_CLOSE.id());
    EXPECT_EQ(seen, dialog);
    dialog->Destroy();

    DialogScript::push(DialogAnswer::whileShown([](MessageDialog&) {}));
    EXPECT_THROW(showOkDialog(nullptr, u"t", u"never ended", ICON_NONE), std::logic_error);
}

TEST_F(MessageDialogTest, RecordsTitleTextIconAndButtonsOfEveryDialog) {
    DialogScript::push(DialogAnswer::button(MessageDialogButton::OK.id()));
    showOkDialog(nullptr, u"Vantor Material Library", u"Failed to load.", ICON_ERROR);
    DialogScript::push(DialogAnswer::buttonLabel(u"No"));
    showYesNoDialog(nullptr, u"Overwrite", u"Replace the file?", ICON_WARNING);

    const Stack<DialogRecord> shown = DialogScript::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, DialogKind::MESSAGE);
    EXPECT_EQ(shown[0].title, String(u"Vantor Material Library"));
    EXPECT_EQ(shown[0].text, String(u"Failed to load."));
    EXPECT_EQ(shown[0].icon, ICON_ERROR);
    EXPECT_EQ(shown[0].buttons, (Stack<String>{u"OK"}));
    EXPECT_EQ(shown[1].icon, ICON_WARNING);
    EXPECT_EQ(shown[1].buttons, (Stack<String>{u"Yes", u"No"}));
}

TEST_F(MessageDialogTest, ConvenienceDialogsAnswerTheirMeaning) {
    struct Case {
        const char* name;
        bool yesNo;
        DialogAnswer answer;
        bool expected;
    };
    const Case cases[] = {
        {"OK", false, DialogAnswer::buttonLabel(u"OK"), true},
        {"Cancel", false, DialogAnswer::buttonLabel(u"Cancel"), false},
        {"OK/Cancel closed", false, DialogAnswer::cancel(), false},
        {"Yes", true, DialogAnswer::button(MessageDialogButton::YES.id()), true},
        {"No", true, DialogAnswer::button(MessageDialogButton::NO.id()), false},
        {"Yes/No closed", true, DialogAnswer::cancel(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript::push(c.answer);
        const bool result = c.yesNo ? showYesNoDialog(nullptr, u"t", u"x", ICON_QUESTION)
                                    : showOkCancelDialog(nullptr, u"t", u"x", ICON_WARNING);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(MessageDialogTest, MessageDialogImplAnswersTheIndexOfTheChosenButton) {
    const Stack<MessageDialogButton> buttons{MessageDialogButton(u"Keep Enabled"),
                                             MessageDialogButton(u"Disable Anyway")};
    DialogScript::push(DialogAnswer::buttonLabel(u"Disable Anyway"));
    EXPECT_EQ(Tulmar::Detail::showMessageDialogImpl(nullptr, u"Product usage data was disabled", u"Sure?",
                                                    ICON_QUESTION, buttons),
              1);
    DialogScript::push(DialogAnswer::button(buttons[0].id()));
    EXPECT_EQ(Tulmar::Detail::showMessageDialogImpl(nullptr, u"t", u"x", ICON_QUESTION, buttons), 0);
    DialogScript::push(DialogAnswer::cancel());
    EXPECT_EQ(Tulmar::Detail::showMessageDialogImpl(nullptr, u"t", u"x", ICON_QUESTION, buttons), -1);
}

TEST_F(MessageDialogTest, ButtonsMadeFromLabelsHaveTheirOwnIdsAndCopiesKeepThem) {
    const MessageDialogButton a(u"A");
    const MessageDialogButton b(u"A");
    const MessageDialogButton copy = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(copy.id(), a.id());
    for (const MessageDialogControl* fixed :
         {static_cast<const MessageDialogControl*>(&MessageDialogControl::OUTSIDE_CLOSE),
          static_cast<const MessageDialogControl*>(&MessageDialogControl::FRAME_CLOSE),
          static_cast<const MessageDialogControl*>(&MessageDialogButton::OK)}) {
        EXPECT_NE(fixed->id(), a.id());
    }
}

TEST_F(MessageDialogTest, ALongMessageWrapsInsteadOfWideningTheBoxBeyondTheScreen) {
    String text = u"The following files cannot be merged:";
    for (i32 i = 0; i < 12; ++i) {
        text += u" /renders/night/frame" + String::fromInt(i) + u".vxr";
    }
    text += u" Their resolutions differ.";
    MessageDialog* dialog =
        MessageDialog::create(getWindowNativeHandle(frame), u"Editor", text, ICON_ERROR, {&MessageDialogButton::OK});
    EXPECT_LT(dialog->GetSize().x, 700);
    const wxStaticText* shown = nullptr;
    for (const wxWindow* child : dialog->GetChildren()) {
        shown = shown ? shown : dynamic_cast<const wxStaticText*>(child);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetLabel().EndsWith("Their resolutions differ.")) << "the last sentence is there";
    EXPECT_LE(shown->GetSize().y, dialog->GetClientSize().y) << "and fits the box";
    dialog->Destroy();
}

TEST_F(MessageDialogTest, TheRealDialogEndsWithTheIdOfTheButtonPressed) {
    DialogScript::setAnswersRequired(false);
    MessageDialog* dialog = MessageDialog::create(getWindowNativeHandle(frame), u"Real", u"Pick one.", ICON_QUESTION,
                                                  {&MessageDialogControl::FRAME_CLOSE, &KEEP, &DISCARD});
    dialog->CallAfter([dialog] {
        wxCommandEvent click(wxEVT_BUTTON, DISCARD.id());
        click.SetEventObject(dialog->FindWindow(DISCARD.id()));
        dialog->FindWindow(DISCARD.id())->ProcessWindowEvent(click);
    });
    EXPECT_EQ(dialog->ShowModal(), DISCARD.id());
    dialog->Destroy();
}
