#pragma once

#include "tulmar/core/Function.h"
#include "tulmarwx/MessageDialog.h"

class wxWindow;

namespace Tulmar::Vantor::Wx {

/// The editor's modal message boxes, centred on the image canvas. The box being shown is remembered, so that a
/// reaction (the end of a load or save) can close it with `closeActive`.
class ModalMessages {
public:
    using Control = Tulmar::Wx::MessageDialogControl;

    /// `owner` is the dialogs' parent; `canvas` the window they are centred on. Neither is owned.
    ModalMessages(wxWindow* owner, wxWindow* canvas);

    /// A modal box with the outside-close control followed by `controls`; the id of the control that closed it.
    i32 showMessage(const String& text, const String& title, i32 icon, const Stack<const Control*>& controls);
    /// A question titled with the application's name: 1 for `first`, 2 for `second`, 0 for the close box or a
    /// close from outside.
    i32 askChoice(const String& text, const Tulmar::Wx::MessageDialogButton& first,
                  const Tulmar::Wx::MessageDialogButton& second);
    /// An error box with one OK button.
    void showError(const String& text);

    /// The box shown now, or null.
    Tulmar::Wx::MessageDialog* active() const { return mActive; }
    /// Ends the shown box, if any, as closed from outside.
    void closeActive();

    /// Called each time a box has ended and its modal loop has returned.
    Function<void()> onBoxEnded;

private:
    i32 runModal(const String& title, const String& text, i32 icon, const Stack<const Control*>& controls);

    wxWindow* mOwner;
    wxWindow* mCanvas;
    Tulmar::Wx::MessageDialog* mActive = nullptr;
};

} // namespace Tulmar::Vantor::Wx
