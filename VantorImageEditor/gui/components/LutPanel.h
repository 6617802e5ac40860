#pragma once

#include "gui/components/AutoSizedButton.h"
#include "gui/components/GridSettingsPanel.h"
#include "gui/components/PropertyCheckBox.h"
#include "gui/components/PropertyComboBox.h"
#include "gui/components/PropertySpinner.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor::Wx {

/// The LUT transform: a folder button that picks a LUT file, a list of the LUT files of its folder, the log-input
/// switch and the opacity. Enabled while the LUT is applied.
class LutPanel : public GridSettingsPanel, public CallbacksOwner {
public:
    LutPanel(wxWindow* parent, Settings* settings);

    /// The folder of the bundled LUT files, or the root folder when they are missing.
    static const Io::Path& defaultFolder();

    Tulmar::Wx::AutoSizedButton* folderButton() const { return mFolderButton; }
    PropertyComboBox* lutList() const { return mLutList; }
    PropertyCheckBox* logSwitch() const { return mLogSwitch; }
    PropertySpinner<f32>* opacity() const { return mOpacity; }

private:
    void fillFromFolder(const Io::Path& folder);
    void chooseFile();
    void onUnmatchedValue(const Property& value);
    void refresh();

    Tulmar::Wx::AutoSizedButton* mFolderButton;
    PropertyComboBox* mLutList;
    PropertyCheckBox* mLogSwitch;
    PropertySpinner<f32>* mOpacity;
};

} // namespace Tulmar::Vantor::Wx
