/*
 * A check box that passes its new state to an optional callback through its wx event, then skips
 * the event so that parents can handle it too.
 */
#include "tulmarwx/CheckBox.h"

#include "tulmarwx/Convert.h"

namespace Tulmar::Wx {

CheckBox::CheckBox(wxWindow* parent, const wxWindowID id, const String& label, const wxPoint& position,
                   const wxSize& size, const bool skinned)
    : wxCheckBox(parent, id, toWxString(label), position, size)
    , TooltipWindow(this)
    , mSkinned(skinned) {
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (mOnChange) {
            mOnChange(GetValue());
        }
        event.Skip();
    });
}

void CheckBox::setValue(const bool checked, const bool notify) {
    SetValue(checked);
    if (notify) {
        wxCommandEvent event(wxEVT_CHECKBOX, GetId());
        event.SetEventObject(this);
        // Setting the value sends nothing by itself; the hand-made event carries the state for
        // handlers that read it there.
        event.SetInt(checked);
        ProcessWindowEvent(event);
    }
}

} // namespace Tulmar::Wx
