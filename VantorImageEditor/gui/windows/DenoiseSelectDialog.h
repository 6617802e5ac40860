#pragma once

#include "base/core/Settings.h"
#include "base/image/ElementInfo.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/components/ItemSelectPanel.h"
#include "gui/components/PropertyComboBox.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmarwx/StaticText.h"

#include <wx/dialog.h>

namespace Tulmar::Vantor::Wx {

/// "Custom denoise settings": which denoisable elements to denoise, with which mode and radius. It edits a private
/// copy of the denoising settings; its owner fills it, runs it modally and, after Denoise (wxID_OK), reads the
/// ticked elements and copies the settings back.
class DenoiseSelectDialog : public wxDialog, public CallbacksOwner {
public:
    DenoiseSelectDialog(wxWindow* parent, const wxPoint& position);
    ~DenoiseSelectDialog() override;

    /// The elements start ticked when they are marked for denoising; `allDenoisable` false shows that others exist.
    void setElements(Stack<ElementInfo> elements, bool allDenoisable);
    /// The modes to offer, in order; the first is chosen. With one mode (or none) there is nothing to choose.
    void setAvailableModes(const Stack<i32>& modes);
    /// Takes the denoising settings of `source`.
    void loadSettings(const Settings& source);
    Stack<ElementInfo> getSelectedElements() const;

    Settings& settings() { return mSettings; }
    ItemSelectPanel<ElementInfo>* elementPanel() const { return mElementPanel; }
    PropertyComboBox* modeComboBox() const { return mModeComboBox; }
    PropertySpinner<f32>* radiusSpinner() const { return mRadiusSpinner; }
    Tulmar::Wx::StaticText* otherElementsNote() const { return mOtherElementsNote; }
    Tulmar::Wx::StaticText* highQualityNote() const { return mHighQualityNote; }
    Tulmar::Wx::StaticText* aiModesNote() const { return mAiModesNote; }
    Tulmar::Wx::AutoSizedButton* denoiseButton() const { return mDenoiseButton; }
    Tulmar::Wx::AutoSizedButton* cancelButton() const { return mCancelButton; }

    /// The combo box's text of a denoising mode.
    static String modeText(const Property& mode);

private:
    void createControls();
    void layoutControls();
    void updateDenoiseButton();
    void fitAll();

    Settings mSettings;
    ItemSelectPanel<ElementInfo>* mElementPanel = nullptr;
    PropertyComboBox* mModeComboBox = nullptr;
    PropertySpinner<f32>* mRadiusSpinner = nullptr;
    Tulmar::Wx::StaticText* mOtherElementsNote = nullptr;
    Tulmar::Wx::StaticText* mHighQualityNote = nullptr;
    Tulmar::Wx::StaticText* mAiModesNote = nullptr;
    Tulmar::Wx::AutoSizedButton* mDenoiseButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mCancelButton = nullptr;
    /// At least one mode can run; without one Denoise stays disabled whatever is ticked.
    bool mHasMode = false;
};

} // namespace Tulmar::Vantor::Wx
