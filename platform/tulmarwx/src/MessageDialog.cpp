#include "tulmarwx/MessageDialog.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/StaticText.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <atomic>
#include <stdexcept>

namespace Tulmar::Wx {

namespace {

// Ids outside wx's stock range, so that wx gives none of these controls a behaviour of its own.
constexpr i32 OUTSIDE_CLOSE_ID = 9001;
constexpr i32 FRAME_ICON_ID = 9002;
constexpr i32 FRAME_CLOSE_ID = 9003;
/// The widest a message's lines run, in unscaled pixels.
constexpr i32 MAX_TEXT_WIDTH = 480;

i32 nextButtonId() {
    static std::atomic<i32> next = 10000;
    return next++;
}

wxArtID artOf(const i32 icon) {
    switch (icon) {
    case ICON_ERROR:
        return wxART_ERROR;
    case ICON_WARNING:
        return wxART_WARNING;
    case ICON_HELP:
        return wxART_HELP;
    case ICON_QUESTION:
        return wxART_QUESTION;
    case ICON_INFORMATION:
        return wxART_INFORMATION;
    default:
        return wxArtID();
    }
}

} // namespace

const MessageDialogControl MessageDialogControl::OUTSIDE_CLOSE(OUTSIDE_CLOSE_ID);
const MessageDialogControl MessageDialogControl::FRAME_ICON(FRAME_ICON_ID);
const MessageDialogControl MessageDialogControl::FRAME_CLOSE(FRAME_CLOSE_ID);

const MessageDialogButton MessageDialogButton::OK(wxID_OK, u"OK", {WXK_RETURN});
const MessageDialogButton MessageDialogButton::CANCEL(wxID_CANCEL, u"Cancel", {});
const MessageDialogButton MessageDialogButton::YES(wxID_YES, u"Yes", {'Y'});
const MessageDialogButton MessageDialogButton::NO(wxID_NO, u"No", {'N'});

MessageDialogButton::MessageDialogButton(const String& label, Stack<i32> shortcuts)
    : MessageDialogButton(nextButtonId(), label, std::move(shortcuts)) {}

MessageDialogButton::MessageDialogButton(const i32 id, const String& label, Stack<i32> shortcuts)
    : MessageDialogControl(id)
    , mLabel(label)
    , mShortcuts(std::move(shortcuts)) {}

MessageDialog* MessageDialog::create(const HWND parent, const String& title, const String& text, const i32 icon,
                                     const Stack<const MessageDialogControl*>& controls) {
    auto* const dialog = new MessageDialog(findWindowByNativeHandle(parent), title, text, icon, controls);
    dialog->mParentHandle = parent;
    return dialog;
}

MessageDialog::MessageDialog(wxWindow* parent, const String& title, const String& text, const i32 icon,
                             const Stack<const MessageDialogControl*>& controls)
    : mTitle(title)
    , mText(text)
    , mIcon(icon) {
    for (const MessageDialogControl* control : controls) {
        if (!control) {
            continue;
        }
        if (const auto* button = dynamic_cast<const MessageDialogButton*>(control)) {
            mButtons.push(*button);
        } else if (control == &MessageDialogControl::OUTSIDE_CLOSE) {
            mOutsideClose = true;
        } else if (control == &MessageDialogControl::FRAME_ICON) {
            mFrameIcon = true;
        } else if (control == &MessageDialogControl::FRAME_CLOSE) {
            mFrameClose = true;
        }
    }
    const long style = wxCAPTION | (mFrameClose ? wxCLOSE_BOX | wxSYSTEM_MENU : 0);
    Create(parent, wxID_ANY, toWxString(title), wxDefaultPosition, wxDefaultSize, style);
    buildWindow();
}

void MessageDialog::buildWindow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = artOf(mIcon);
    if (!art.empty()) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
        row->Add(new wxStaticBitmap(this, wxID_ANY, bitmap), 0, wxALL | wxALIGN_TOP, 10);
        if (mFrameIcon) {
            SetIcon(wxArtProvider::GetIcon(art, wxART_FRAME_ICON));
        }
    }
    // A long message (a list of files, a path) wraps instead of widening the box beyond the screen.
    auto* text = new StaticText(this, wxID_ANY, mText);
    text->Wrap(scaleByDpi(MAX_TEXT_WIDTH));
    row->Add(text, 1, wxALL | wxEXPAND, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (const MessageDialogButton& button : mButtons) {
        auto* control = new wxButton(this, button.id(), toWxString(button.label()));
        buttons->Add(control, 0, wxALL, 5);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        for (const MessageDialogButton& button : mButtons) {
            for (const i32 key : button.shortcuts()) {
                if (event.GetKeyCode() == key) {
                    EndModal(button.id());
                    return;
                }
            }
        }
        if (event.GetKeyCode() == WXK_ESCAPE) {
            if (mFrameClose) {
                EndModal(MessageDialogControl::FRAME_CLOSE.id());
            }
            return; // without a close box Escape does not end the dialog
        }
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (mFrameClose && IsModal()) {
            EndModal(MessageDialogControl::FRAME_CLOSE.id());
        } else if (event.CanVeto()) {
            event.Veto();
        } else {
            Destroy();
        }
    });

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(column);
    CentreOnParent();
}

bool MessageDialog::hasControl(const MessageDialogControl& control) const {
    return acceptsResult(control.id()) || (control.id() == MessageDialogControl::FRAME_ICON.id() && mFrameIcon);
}

bool MessageDialog::acceptsResult(const i32 id) const {
    if ((id == MessageDialogControl::OUTSIDE_CLOSE.id() && mOutsideClose) ||
        (id == MessageDialogControl::FRAME_CLOSE.id() && mFrameClose)) {
        return true;
    }
    for (const MessageDialogButton& button : mButtons) {
        if (button.id() == id) {
            return true;
        }
    }
    return false;
}

namespace {

DialogRecord messageRecord(const HWND parent, const String& title, const String& text, const i32 icon,
                           const Stack<String>& buttons) {
    DialogRecord record;
    record.kind = DialogKind::MESSAGE;
    record.title = title;
    record.text = text;
    record.icon = icon;
    record.parent = parent;
    record.buttons = buttons;
    return record;
}

} // namespace

int MessageDialog::ShowModal() {
    Stack<String> labels;
    for (const MessageDialogButton& button : mButtons) {
        labels.push(button.label());
    }
    if (Optional<DialogAnswer> answer =
            Detail::takeScriptedAnswer(messageRecord(mParentHandle, mTitle, mText, mIcon, labels))) {
        return scriptedResult(*answer);
    }
    return wxDialog::ShowModal();
}

i32 MessageDialog::scriptedResult(const DialogAnswer& answer) {
    switch (answer.kind()) {
    case DialogAnswer::Kind::BUTTON_ID:
        if (!acceptsResult(answer.id())) {
            throw std::logic_error("The scripted control id " + std::to_string(answer.id()) +
                                   " is not a control of the message dialog \"" + mTitle.asUtf8() + "\".");
        }
        return answer.id();
    case DialogAnswer::Kind::BUTTON_LABEL:
        for (const MessageDialogButton& button : mButtons) {
            if (button.label() == answer.label()) {
                return button.id();
            }
        }
        throw std::logic_error("The message dialog \"" + mTitle.asUtf8() + "\" has no button \"" +
                               answer.label().asUtf8() + "\".");
    case DialogAnswer::Kind::CANCEL:
        if (mFrameClose) {
            return MessageDialogControl::FRAME_CLOSE.id();
        }
        if (acceptsResult(MessageDialogButton::CANCEL.id())) {
            return MessageDialogButton::CANCEL.id();
        }
        throw std::logic_error("The message dialog \"" + mTitle.asUtf8() + "\" cannot be cancelled.");
    case DialogAnswer::Kind::WHILE_SHOWN: {
        mScriptedModal = true;
        mScriptedEnd.reset();
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{mScriptedModal};
        answer.action()(*this);
        if (!mScriptedEnd) {
            throw std::logic_error("The scripted action did not end the message dialog \"" + mTitle.asUtf8() + "\".");
        }
        return *mScriptedEnd;
    }
    case DialogAnswer::Kind::PATHS:
        break;
    }
    Detail::throwAnswerMismatch(DialogKind::MESSAGE, answer.kind());
}

void MessageDialog::EndModal(const int id) {
    if (mScriptedModal) {
        if (!mScriptedEnd) {
            mScriptedEnd = id;
        }
        return;
    }
    if (IsModal()) {
        wxDialog::EndModal(id);
    }
}

namespace {

/// Shows a dialog with the frame's icon and close box plus `buttons`, and destroys it again.
i32 runMessage(const HWND parent, const String& title, const String& text, const i32 icon,
               const Stack<const MessageDialogButton*>& buttons) {
    if (wxTheApp == nullptr) {
        // A process that runs no wx (the headless host) has no window to show: the message is recorded and
        // answered by the script's button, else by its first button.
        Stack<String> labels;
        for (const MessageDialogButton* button : buttons) {
            labels.push(button->label());
        }
        const Optional<DialogAnswer> answer =
            Detail::takeScriptedAnswer(messageRecord(parent, title, text, icon, labels));
        for (const MessageDialogButton* button : buttons) {
            if (answer && answer->kind() == DialogAnswer::Kind::BUTTON_ID && answer->id() == button->id()) {
                return button->id();
            }
        }
        return buttons.empty() ? -1 : buttons[0]->id();
    }
    Stack<const MessageDialogControl*> controls{&MessageDialogControl::FRAME_ICON, &MessageDialogControl::FRAME_CLOSE};
    for (const MessageDialogButton* button : buttons) {
        controls.push(button);
    }
    MessageDialog* dialog = MessageDialog::create(parent, title, text, icon, controls);
    struct Destroyer {
        MessageDialog* dialog;
        ~Destroyer() { dialog->Destroy(); }
    } destroyer{dialog};
    return dialog->ShowModal();
}

} // namespace

void showOkDialog(const HWND parent, const String& title, const String& text, const i32 icon) {
    runMessage(parent, title, text, icon, {&MessageDialogButton::OK});
}

bool showOkCancelDialog(const HWND parent, const String& title, const String& text, const i32 icon) {
    return runMessage(parent, title, text, icon, {&MessageDialogButton::OK, &MessageDialogButton::CANCEL}) ==
           MessageDialogButton::OK.id();
}

bool showYesNoDialog(const HWND parent, const String& title, const String& text, const i32 icon) {
    return runMessage(parent, title, text, icon, {&MessageDialogButton::YES, &MessageDialogButton::NO}) ==
           MessageDialogButton::YES.id();
}

} // namespace Tulmar::Wx

namespace Tulmar::Detail {

i32 showMessageDialogImpl(const HWND parent, const String& title, const String& text, const i32 icon,
                          const Stack<Wx::MessageDialogButton>& buttons) {
    Stack<const Wx::MessageDialogButton*> pointers;
    for (const Wx::MessageDialogButton& button : buttons) {
        pointers.push(&button);
    }
    const i32 result = Wx::runMessage(parent, title, text, icon, pointers);
    for (i32 i = 0; i < buttons.size(); ++i) {
        if (buttons[i].id() == result) {
            return i;
        }
    }
    return -1;
}

} // namespace Tulmar::Detail
