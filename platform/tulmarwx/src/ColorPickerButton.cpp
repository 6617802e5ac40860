/*
 * Paints a panel in its current colour and opens a modal ColorPicker when it is clicked. An
 * accepted colour goes through setColor(), which sends a wx colour event to the panel itself; the
 * handler for that event calls the change callback.
 */
#include "tulmarwx/ColorPickerButton.h"

#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/Convert.h"

#include <wx/clrpicker.h>
#include <wx/dcclient.h>

namespace Tulmar::Wx {

ColorPickerButton::ColorPickerButton(wxWindow* parent, const String& title, const wxSize& size, const bool skinned)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_SIMPLE)
    , TooltipWindow(this)
    , mTitle(title)
    , mSkinned(skinned) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBrush(wxBrush(toWxColour(mColor)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { openPicker(); });
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& event) {
        // Passes mColor and not the colour of the event, because wxColour holds bytes: a component
        // of 2.0 would come back as 1.0.
        if (mOnChange) {
            mOnChange(mColor);
        }
        event.Skip();
    });
}

void ColorPickerButton::setColor(const Rgb& color, const bool notify) {
    // Stored before the event is sent, since the handler reads mColor while ProcessWindowEvent()
    // is still running.
    mColor = color;
    Refresh();
    if (notify) {
        wxColourPickerEvent event(this, GetId(), toWxColour(color));
        ProcessWindowEvent(event);
    }
}

void ColorPickerButton::openPicker() {
    auto* picker = new ColorPicker(this, mTitle, wxDefaultPosition, mColor, ColorPicker::DialogType::COLOR,
                                   ColorPicker::ColorFormat::FLOAT);
    Optional<Rgb> accepted;
    // Capturing a local by reference works because ShowModal() returns only after the hooks are
    // cleared. After a cancel, accepted stays empty and the colour is kept.
    picker->setAcceptHook([&accepted](const Rgb& color) { accepted = color; });
    picker->ShowModal(); // destroys the picker
    if (accepted) {
        setColor(*accepted, true);
    }
}

} // namespace Tulmar::Wx
