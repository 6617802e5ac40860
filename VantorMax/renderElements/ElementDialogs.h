#pragma once

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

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

/// The rollouts with node lists; their list and pick controls are not part of this build yet.
class MaskDlgProc final : public DlgProcBase {};
class TexmapReDlgProc final : public DlgProcBase {};
class LightSelectDlgProc final : public DlgProcBase {};

IdDlgProc& idDlgProc();
SamplingFocusDlgProc& samplingFocusDlgProc();
ZDepthDlgProc& zDepthDlgProc();
VelocityDlgProc& velocityDlgProc();
MaskDlgProc& maskDlgProc();
TexmapReDlgProc& texmapReDlgProc();
LightSelectDlgProc& lightSelectDlgProc();

} // namespace Tulmar::Vantor
