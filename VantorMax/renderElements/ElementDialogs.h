#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/NodeListControl.h"
#include "VantorMaxShared/PickModeButton.h"

#include "tulmar/core/SharedPtr.h"

#include <memory>

namespace Tulmar::Vantor {

class EnvironmentDialog;

/// The ID element's rollout: outside the development environment "Source node ID" (2097) is hidden.
class IdDlgProc final : public DlgProcBase {
public:
    void handleInitDialog(TimeValue t) override;
};

/// The sampling-focus rollout's tooltip.
class SamplingFocusDlgProc final : public DlgProcBase {
public:
    void handleInitTooltips() override;
};

/// The Z-depth rollout: the depth spinners follow "useCameraEnvironmentRange", the distance spinner the override.
class ZDepthDlgProc final : public DlgProcBase {
public:
    void handlePaint(TimeValue t) override;
    void handleInitTooltips() override;
};

/// The velocity rollout's tooltips.
class VelocityDlgProc final : public DlgProcBase {
public:
    void handleInitTooltips() override;
};

/// The mask rollout: the mono row or the three RGB rows, each with its pick button and include/exclude list.
class MaskDlgProc final : public DlgProcBase {
public:
    MaskDlgProc();
    ~MaskDlgProc() override;
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    /// The pick button of row `row` (0 mono, 1 to 3 red, green, blue).
    PickModeButton& pickButton(int row) { return *mPickButtons[size_t(row)]; }

private:
    std::unique_ptr<PickModeButton> mPickButtons[4];
};

/// The texmap element's rollout: the pick button and the include/exclude list of the objects it leaves out.
class TexmapReDlgProc final : public DlgProcBase {
public:
    TexmapReDlgProc();
    ~TexmapReDlgProc() override;
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;

private:
    std::unique_ptr<PickModeButton> mPickButton;
};

/// The light-select rollout: its light list, the environment choice and the multiple-maps prompt.
class LightSelectDlgProc final : public DlgProcBase {
public:
    LightSelectDlgProc();
    ~LightSelectDlgProc() override;
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    /// Fills the environment combo box again from `rendererBlock`, when the rollout has one.
    void refreshEnvironments(IParamBlock2* rendererBlock, TimeValue t);

private:
    void fillEnvironments(IParamBlock2* rendererBlock, TimeValue t);

    IParamBlock2* mBlock = nullptr;
    std::unique_ptr<NodeListControl> mList;
    HWND mCombo = nullptr;
    /// The environment maps dialog opened from this rollout, held while the rollout is open.
    SharedPtr<EnvironmentDialog> mEnvironmentDialog;
};

IdDlgProc& idDlgProc();
SamplingFocusDlgProc& samplingFocusDlgProc();
ZDepthDlgProc& zDepthDlgProc();
VelocityDlgProc& velocityDlgProc();
MaskDlgProc& maskDlgProc();
TexmapReDlgProc& texmapReDlgProc();
LightSelectDlgProc& lightSelectDlgProc();

} // namespace Tulmar::Vantor
