#pragma once

#include "gui/curves/ICurveInterface.h"
#include "gui/curves/VieCurveDisplay.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmarwx/Skin.h"

#include <wx/frame.h>

namespace Tulmar::Wx {
class Button;
class ComboBox;
class DropDownButton;
class ToggleButton;
} // namespace Tulmar::Wx

namespace Tulmar::Vantor::Wx {

/// The floating curves editor: the curve display with its file buttons and the channel, interpolation and histogram
/// lists, reset, pick and equalize. It knows its host only through the curve interface, which it shares with the
/// display; the interface is told of the window, and of each list's pop-up while open, for as long as they live.
class VieCurveEditor : public wxFrame {
public:
    VieCurveEditor(wxWindow* parent, const String& title, const Tulmar::Wx::GuiSkin& skin, const Curves& curves,
                   SharedPtr<ICurveInterface> curveInterface);
    ~VieCurveEditor() override;

    VieCurveDisplay* display() const { return mDisplay; }
    /// The Pick button, or null when the host cannot pick.
    Tulmar::Wx::ToggleButton* pickButton() const { return mPickButton; }
    bool isPickOn() const;

    Tulmar::Wx::Button* loadButton() const { return mLoadButton; }
    Tulmar::Wx::Button* saveButton() const { return mSaveButton; }
    Tulmar::Wx::Button* equalizeButton() const { return mEqualizeButton; }
    Tulmar::Wx::DropDownButton* resetButton() const { return mResetButton; }
    Tulmar::Wx::ComboBox* channelList() const { return mChannelList; }
    Tulmar::Wx::ComboBox* interpolationList() const { return mInterpolationList; }
    Tulmar::Wx::ComboBox* histogramList() const { return mHistogramList; }

protected:
    const SharedPtr<ICurveInterface>& curveInterface() const { return mCurveInterface; }

private:
    /// Creates the controls and answers their layout.
    wxSizer* buildWindow(const Tulmar::Wx::GuiSkin& skin, const Curves& curves);
    Tulmar::Wx::ComboBox* makeList(Stack<String> labels, Function<void(i32)> onChange);
    void loadCurves();
    void saveCurves();
    void showError(const String& text);

    SharedPtr<ICurveInterface> mCurveInterface;
    VieCurveDisplay* mDisplay = nullptr;
    Tulmar::Wx::ComboBox* mChannelList = nullptr;
    Tulmar::Wx::ComboBox* mInterpolationList = nullptr;
    Tulmar::Wx::ComboBox* mHistogramList = nullptr;
    Tulmar::Wx::ToggleButton* mPickButton = nullptr;
    Tulmar::Wx::Button* mLoadButton = nullptr;
    Tulmar::Wx::Button* mSaveButton = nullptr;
    Tulmar::Wx::Button* mEqualizeButton = nullptr;
    Tulmar::Wx::DropDownButton* mResetButton = nullptr;
    /// Frame size minus display size, kept when the frame is resized.
    wxSize mChromeSize;
};

} // namespace Tulmar::Vantor::Wx
