#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

class IpBoxWidget;

/// "Distributed Rendering" of the System tab: the switch, the list of slave machines and the transfer settings.
class DrRollout final : public TableRollout {
public:
    static constexpr int ID = 18;
    explicit DrRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

    /// Where the master keeps the EXR files the slaves sent when they are retained: "drDump/" in the plug-in
    /// configuration folder.
    static Io::Path receivedExrFolder();

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
    /// The slave list also hears the messages of its in-place editor, which has no widget of its own.
    void onControlMessage(int control, UINT message, WPARAM wparam, LPARAM lparam) override;

    // The buttons' actions.
    /// Reads the slave addresses from a text file chosen by the user.
    void loadIpList();
    void addSlaveRow();
    void removeSelectedSlaves();
    void searchSlaves();
    void openReceivedExrFolder();
    /// The tooltip naming the received-EXR folder, in the current language.
    void showRetainExrTooltip();

    CallbackLifetime mTooltipTranslation;
    IpBoxWidget* mSlaves = nullptr;
};

} // namespace Tulmar::Vantor
