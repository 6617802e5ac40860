#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <windows.h>
#include <wx/dialog.h>

namespace Tulmar::Wx {

/// The picture beside a message.
enum MessageDialogIcon : i32 {
    ICON_NONE = 0,
    ICON_ERROR = 1,
    ICON_WARNING = 2,
    ICON_HELP = 3,
    ICON_QUESTION = 4,
    ICON_INFORMATION = 5,
};

/// One element of a message dialog. Every control has an id; a dialog's modal result is the id of the control that
/// closed it. The three statics are not buttons: OUTSIDE_CLOSE lets code end the dialog with its id, FRAME_ICON shows
/// the message icon in the frame as well, FRAME_CLOSE gives the frame a close box (and Escape) that end the dialog
/// with its id. Without FRAME_CLOSE the user can close the dialog only with a button.
class MessageDialogControl {
public:
    virtual ~MessageDialogControl() = default;
    i32 id() const { return mId; }

    static const MessageDialogControl OUTSIDE_CLOSE;
    static const MessageDialogControl FRAME_ICON;
    static const MessageDialogControl FRAME_CLOSE;

protected:
    explicit MessageDialogControl(i32 id)
        : mId(id) {}

private:
    i32 mId;
};

/// A button: a label and the key codes (wx key codes, e.g. 'Y' or WXK_RETURN) that press it. Every button made from
/// a label gets an id of its own; copies keep it.
class MessageDialogButton : public MessageDialogControl {
public:
    explicit MessageDialogButton(const String& label, Stack<i32> shortcuts = {});

    const String& label() const { return mLabel; }
    const Stack<i32>& shortcuts() const { return mShortcuts; }

    static const MessageDialogButton OK;
    static const MessageDialogButton CANCEL;
    static const MessageDialogButton YES;
    static const MessageDialogButton NO;

private:
    MessageDialogButton(i32 id, const String& label, Stack<i32> shortcuts);

    String mLabel;
    Stack<i32> mShortcuts;
};

/// The library's modal message window. Create it with `create`, run `ShowModal`, then `Destroy` it. When the
/// dialog script holds an answer, `ShowModal` records the dialog and returns the answer without showing it.
class MessageDialog : public wxDialog {
public:
    /// `controls` in display order; buttons are copied, so they may be temporaries of the caller.
    static MessageDialog* create(HWND parent, const String& title, const String& text, i32 icon,
                                 const Stack<const MessageDialogControl*>& controls);

    int ShowModal() override;
    /// Ends the modal loop with `id`: the real one, or the scripted one of a `DialogAnswer::whileShown`.
    void EndModal(int id) override;

    const String& title() const { return mTitle; }
    const String& text() const { return mText; }
    i32 icon() const { return mIcon; }
    const Stack<MessageDialogButton>& buttons() const { return mButtons; }
    bool hasControl(const MessageDialogControl& control) const;

private:
    MessageDialog(wxWindow* parent, const String& title, const String& text, i32 icon,
                  const Stack<const MessageDialogControl*>& controls);
    void buildWindow();
    i32 scriptedResult(const class DialogAnswer& answer);
    bool acceptsResult(i32 id) const;

    String mTitle;
    String mText;
    i32 mIcon;
    HWND mParentHandle = nullptr;
    Stack<MessageDialogButton> mButtons;
    bool mOutsideClose = false;
    bool mFrameIcon = false;
    bool mFrameClose = false;
    bool mScriptedModal = false;
    Optional<i32> mScriptedEnd;
};

/// An OK box. Its result is not reported.
void showOkDialog(HWND parent, const String& title, const String& text, i32 icon);
/// OK and Cancel buttons; true only for OK (the close box answers false).
bool showOkCancelDialog(HWND parent, const String& title, const String& text, i32 icon);
/// Yes and No buttons; true only for Yes (the close box answers false).
bool showYesNoDialog(HWND parent, const String& title, const String& text, i32 icon);

} // namespace Tulmar::Wx

namespace Tulmar::Detail {

/// A message dialog with the frame's icon and close box and the given buttons. Answers the index of the button that
/// closed it, or -1 when it was closed otherwise.
i32 showMessageDialogImpl(HWND parent, const String& title, const String& text, i32 icon,
                          const Stack<Wx::MessageDialogButton>& buttons);

} // namespace Tulmar::Detail
