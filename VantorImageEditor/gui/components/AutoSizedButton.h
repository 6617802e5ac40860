#pragma once

#include "tulmarwx/Buttons.h"

namespace Tulmar::Wx {

/// The editor's push button: skinned, and never smaller than its label (and bitmaps) need, nor than the given
/// minimum size (unscaled pixels). A click calls the function its owner installed.
class AutoSizedButton : public Button {
public:
    AutoSizedButton(wxWindow* parent, const String& label, i32 minWidth, i32 minHeight);
    ~AutoSizedButton() override;

    void setOnClick(Function<void()> onClick) { mOnClick = std::move(onClick); }
    /// The main picture and the alternate one shown under the pointer; the minimum size follows them.
    void setImages(const wxBitmap& main, const wxBitmap& alternate);

    void SetLabel(const wxString& label) override;
    bool Enable(bool enable = true) override;

private:
    void updateMinSize();

    i32 mMinWidth;
    i32 mMinHeight;
    Function<void()> mOnClick;
};

} // namespace Tulmar::Wx
