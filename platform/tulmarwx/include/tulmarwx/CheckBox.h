#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/String.h"
#include "tulmarwx/Decorations.h"

#include <wx/checkbox.h>

namespace Tulmar::Wx {

/// A check box. A change, from the user or from `setValue` with notify, sends wxEVT_CHECKBOX, whose handling calls
/// the change function with the new state; the event then goes on to the parents.
class CheckBox : public wxCheckBox, public TooltipWindow {
public:
    CheckBox(wxWindow* parent, wxWindowID id, const String& label, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, bool skinned = true);

    void setChangeFunction(Function<void(bool)> onChange) { mOnChange = std::move(onChange); }
    bool getValue() const { return GetValue(); }
    /// With `notify` the event and the change function follow, also when the state is the same as before.
    void setValue(bool checked, bool notify);
    bool isSkinned() const { return mSkinned; }

private:
    Function<void(bool)> mOnChange;
    bool mSkinned;
};

} // namespace Tulmar::Wx
