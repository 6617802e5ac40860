/*
 * Keeps a button's minimum size in step with its content: a change of label or pictures runs the
 * same measurement again. Clicks pass through one wrapper, which calls the owner's function if
 * there is one and then repaints at once.
 */
#include "gui/components/AutoSizedButton.h"

#include "gui/components/EditorSkin.h"
#include "tulmarwx/Convert.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace Tulmar::Wx {

AutoSizedButton::AutoSizedButton(wxWindow* parent, const String& label, const i32 minWidth, const i32 minHeight)
    : Button(parent, Vantor::Wx::editorSkin(), wxID_ANY, label, wxBitmap(), wxBitmap(), nullptr, 0, true,
             DivoBorder::BORDER_ENABLED)
    , mMinWidth(minWidth)
    , mMinHeight(minHeight) {
    // The label arrives through the base constructor, which cannot reach the SetLabel override, so
    // the first measurement is made here.
    updateMinSize();
    // Through the base's own click function, so `click()` and a user's click take the same way.
    Button::setOnClick([this] {
        if (mOnClick) {
            mOnClick();
        }
        // The button is still used after the owner's function returns, so that function must not
        // delete it directly.
        Refresh();
        Update();
    });
}

AutoSizedButton::~AutoSizedButton() {
    mOnClick = nullptr;
}

void AutoSizedButton::SetLabel(const wxString& label) {
    Button::SetLabel(label);
    updateMinSize();
}

void AutoSizedButton::setImages(const wxBitmap& main, const wxBitmap& alternate) {
    setBitmaps(main, alternate);
    updateMinSize();
    Refresh();
    Update();
}

bool AutoSizedButton::Enable(const bool enable) {
    const bool changed = Button::Enable(enable);
    Refresh();
    Update();
    return changed;
}

void AutoSizedButton::updateMinSize() {
    const auto sizeOf = [](const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0); };
    const wxSize first = sizeOf(bitmap());
    const wxSize second = sizeOf(hoverBitmap());
    // Room is kept for the larger of the two pictures, so swapping them under the pointer needs no
    // new layout.
    const i32 bitmapWidth = std::max(first.x, second.x);
    const i32 bitmapHeight = std::max(first.y, second.y);

    wxClientDC dc(this);
    dc.SetFont(setDefaultFontSize(dc.GetFont(), 1.f));
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    dc.GetTextExtent(GetLabel(), &textWidth, &textHeight);
    // A button with a picture and no text gets no text padding.
    if (textWidth > 0) {
        textWidth += scaleByDpi(10);
    }
    const i32 margin = innerMargin();
    // For example, at scale 1 with a 60 pixel label, no bitmap, a margin of 8 and a minimum width
    // of 75, the text counts as 70 and the width becomes 78.
    const i32 width = std::max(scaleByDpi(mMinWidth), textWidth + margin + bitmapWidth);
    const i32 height =
        std::max(std::max(scaleByDpi(mMinHeight), 0), std::max(bitmapHeight + margin, textHeight + margin));
    // Nor narrower than the platform's theme draws the label and bitmap in: a native button given less squeezes its
    // picture and warns.
    SetMinSize(wxDefaultSize);
    // wx caches the best size and raises it to the current minimum. Both are cleared before asking
    // again, or a shorter label could never make the button narrower.
    InvalidateBestSize();
    SetMinSize(wxSize(std::max({width, GetBestSize().x, 0}), height));
}

} // namespace Tulmar::Wx
