#pragma once

#include <wx/colour.h>

namespace Tulmar::Wx {

/// A window whose text shows whether it can be used: in the colour it is given while enabled, and in that colour
/// halfway to its background while disabled, by itself or through a parent. A colour of the application's own
/// replaces the theme's in every state, the theme's dimmed text of a disabled control too, so without this a
/// disabled control in the skin's colours would look like any other.
template <typename Base> class DimsWhenDisabled : public Base {
public:
    using Base::Base;

    bool SetForegroundColour(const wxColour& colour) override {
        mTextColour = colour;
        return showState(this->IsEnabled());
    }

    /// A parent's enabling reaches the children in the window system without telling them: followed here.
    void OnInternalIdle() override {
        Base::OnInternalIdle();
        showState(this->IsEnabled());
    }

protected:
    void DoEnable(const bool enable) override {
        Base::DoEnable(enable);
        showState(enable);
    }

private:
    bool showState(const bool enabled) {
        if (!mTextColour.IsOk()) {
            return false;
        }
        const wxColour background = this->GetBackgroundColour();
        const auto halfway = [](const unsigned char a, const unsigned char b) {
            return static_cast<unsigned char>((unsigned(a) + unsigned(b)) / 2);
        };
        const wxColour wanted = enabled ? mTextColour
                                        : wxColour(halfway(mTextColour.Red(), background.Red()),
                                                   halfway(mTextColour.Green(), background.Green()),
                                                   halfway(mTextColour.Blue(), background.Blue()));
        return this->GetForegroundColour() == wanted || Base::SetForegroundColour(wanted);
    }

    wxColour mTextColour;
};

} // namespace Tulmar::Wx
