#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/scatter/ControlTooltips.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridRollouts.h"

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Optional.h"
#include "tulmar/math/Pixel.h"
#include "vantor/scene/FloatToColorMapping.h"

namespace Tulmar::Vantor {

/// The "Shading" rollout: the emission, scattering and absorption groups with their channel combo boxes and
/// colour-mapping dialogs.
class VolumeGridShadingDlgProc : public DlgProcBase {
public:
    /// What one channel's group of controls holds while the rollout is open.
    class GroupBase {
    public:
        GroupBase(int comboId, ParamID channel, ParamID on, int buttonId, const char16_t* name,
                  const ChannelMappingParams& mapping);
        virtual ~GroupBase();
        /// Whether the colour mapping of the channel is on at `t`.
        virtual bool isMappingEnabled(TimeValue t, IParamBlock2* pb) const = 0;
        /// Enables the group's own controls for the channel's on switch `enabled`.
        virtual void updateControls(bool enabled, TimeValue t, IParamBlock2* pb, HWND hwnd) = 0;

        void init(HWND hwnd);
        void destroy();
        void update(DlgProcBase& proc, TimeValue t, IParamBlock2* pb, HWND hwnd);
        /// A command of the rollout; true when it was this group's.
        bool command(HWND hwnd, IParamBlock2* pb, int id, int code, TimeValue t);
        /// Closes the group's colour-mapping dialog when it is open.
        void closeDialog();

        ParamID channelParam() const { return mChannel; }
        const Optional<ChannelComboBox>& combo() const { return mCombo; }
        Optional<ChannelComboBox>& combo() { return mCombo; }
        int buttonId() const { return mButtonId; }
        /// The open (or last) dialog's controller; null when none was opened.
        IFloatToColorMappingController* dialog() const { return mDialog.get(); }

    private:
        void openChannelMappingDialog(HWND hwnd, VolumeGrid& grid, IParamBlock2* pb);

        int mComboId;
        ParamID mChannel;
        ParamID mOn;
        int mButtonId;
        String mTitle;
        ChannelMappingParams mMapping;
        Optional<ChannelComboBox> mCombo;
        AutoPtr<IFloatToColorMappingController> mDialog;
        Pixel mPosition{0, 0};
    };

    class EmissionGroup;
    class MediumGroup;

    using ScatteringGroup = MediumGroup;
    using AbsorptionGroup = MediumGroup;

    VolumeGridShadingDlgProc();
    ~VolumeGridShadingDlgProc() override;

    void handleInitDialog(TimeValue t) override;
    void handleDestroy(TimeValue t) override;
    void handleCommand(TimeValue t, WPARAM wParam, LPARAM lParam) override;
    void handleInitTooltips() override;
    void Update(TimeValue t) override;

    /// The group whose channel parameter is `channel`, or whose mapping switch is `mappingSwitch`; null for none.
    GroupBase* groupOfChannel(ParamID channel);
    GroupBase* groupOfMappingSwitch(ParamID mappingSwitch);

private:
    Stack<GroupBase*> groups() const;

    AutoPtr<GroupBase> mEmission;
    AutoPtr<GroupBase> mScattering;
    AutoPtr<GroupBase> mAbsorption;
    Scatter::ControlTooltips mTooltips;
};

VolumeGridShadingDlgProc& volumeGridShading();

} // namespace Tulmar::Vantor
