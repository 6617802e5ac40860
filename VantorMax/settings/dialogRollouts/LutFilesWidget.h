#pragma once

#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "tulmar/io/Path.h"
#include "tulmar/win/ComboBoxWrapper.h"

namespace Tulmar::Vantor {

/// The LUT file chooser of the post-processing rollout: a combo of the LUT files in the folder of the LUT path
/// property, the folder button (captioned with that folder) and the built-in button. Choosing a file in the combo
/// stores its path.
class LutFilesWidget final : public IWidget {
public:
    /// The buttons are the rollout's, added with their actions before the chooser.
    LutFilesWidget(HWND dialog, int folderButton, Button& browse, Button& builtIn, int combo, i32 property);

    void setEnabled(bool on) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void update(MaxSettings& settings, TimeValue t) override;

    /// The listed file the combo selects; empty when it lists none.
    Io::Path selectedLut() const;

    /// The longest folder caption of the folder button.
    static constexpr i32 CAPTION_LENGTH = 42;

private:
    HWND mFolderButton;
    Button& mBrowse;
    Button& mBuiltIn;
    WinApi::ComboBoxWrapper mCombo;
    i32 mProperty;
    Io::Path mFolder;
    Stack<Io::Path> mFiles;
};

} // namespace Tulmar::Vantor
