#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/FilePathButton.h"

namespace Tulmar::Vantor {

/// The procedure of the colour-correction map's rollout: only the settings in use are editable, the temperature and
/// the green–magenta tint show as swatches, the LUT file is picked through its button and the curves open in the
/// process's curve editor.
class ColorCorrectTexDlgProc : public DlgProcBase {
public:
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void initTooltips(IParamMap2* map) override;

private:
    void releaseControls();

    FilePathButton mLutButton;
    ICustButton* mEditorButton = nullptr;
    IColorSwatch* mTemperatureSwatch = nullptr;
    IColorSwatch* mTintSwatch = nullptr;
};

} // namespace Tulmar::Vantor
