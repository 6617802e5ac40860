/*
 * Funnels messages, questions and errors through one routine that creates the dialog, centres it
 * over the canvas, runs its modal loop and destroys it. While that loop runs, mActive holds the
 * dialog, so a handler running inside the loop can end it through closeActive. The outside-close
 * id then comes back as an ordinary result, which askChoice turns into 0.
 */
#include "gui/windows/ModalMessages.h"

#include "base/core/EditorStartup.h"
#include "tulmarwx/WindowUtils.h"

namespace Tulmar::Vantor::Wx {

using Tulmar::Wx::MessageDialog;
using Tulmar::Wx::MessageDialogButton;
using Tulmar::Wx::MessageDialogControl;

ModalMessages::ModalMessages(wxWindow* owner, wxWindow* canvas)
    : mOwner(owner)
    , mCanvas(canvas) {}

i32 ModalMessages::runModal(const String& title, const String& text, const i32 icon,
                            const Stack<const Control*>& controls) {
    MessageDialog* dialog =
        MessageDialog::create(Tulmar::Wx::getWindowNativeHandle(mOwner), title, text, icon, controls);
    const wxSize dialogSize = dialog->GetSize();
    const wxSize canvasSize = mCanvas->GetSize();
    const wxPoint canvasPosition = mCanvas->GetScreenPosition();
    // Half the size difference is added to the canvas position: a canvas 800 wide at x 100 and a
    // dialog 300 wide give 100 + 500 / 2 = 350.
    Tulmar::Wx::smartPositionWindow(dialog, {canvasPosition.x + (canvasSize.x - dialogSize.x) / 2,
                                             canvasPosition.y + (canvasSize.y - dialogSize.y) / 2});
    mActive = dialog;
    const i32 result = dialog->ShowModal();
    // Cleared before the callback, so closeActive called from onBoxEnded finds no box and does not
    // end a dialog whose loop has already returned.
    mActive = nullptr;
    dialog->Destroy();
    if (onBoxEnded) {
        onBoxEnded();
    }
    return result;
}

i32 ModalMessages::showMessage(const String& text, const String& title, const i32 icon,
                               const Stack<const Control*>& controls) {
    Stack<const Control*> all{&MessageDialogControl::OUTSIDE_CLOSE};
    for (const Control* control : controls) {
        all.push(control);
    }
    return runModal(title, text, icon, all);
}

i32 ModalMessages::askChoice(const String& text, const MessageDialogButton& first, const MessageDialogButton& second) {
    const i32 result = runModal(APPLICATION_TITLE, text, Tulmar::Wx::ICON_QUESTION,
                                {&MessageDialogControl::OUTSIDE_CLOSE, &MessageDialogControl::FRAME_ICON,
                                 &MessageDialogControl::FRAME_CLOSE, &first, &second});
    if (result == first.id()) {
        return 1;
    }
    // Every id other than the two buttons' becomes 0, so a caller can treat a dismissed box as no
    // choice.
    return result == second.id() ? 2 : 0;
}

void ModalMessages::showError(const String& text) {
    showMessage(text, APPLICATION_TITLE, Tulmar::Wx::ICON_ERROR,
                {&MessageDialogControl::FRAME_ICON, &MessageDialogControl::FRAME_CLOSE, &MessageDialogButton::OK});
}

void ModalMessages::closeActive() {
    if (mActive) {
        mActive->EndModal(MessageDialogControl::OUTSIDE_CLOSE.id());
    }
}

} // namespace Tulmar::Vantor::Wx
