/*
 * Binds the distributed rendering settings to dialog controls and edits the list of slave
 * machines. The list is stored as three parallel arrays, addresses, resolved names and enabled
 * flags, in which one index stands for one machine; the list widget is bound to all three, and the
 * search and remove actions rewrite them together. initParamsDlg creates the controls and sets
 * mSlaves, which the row actions and onControlMessage then use. The retained EXR files have one
 * folder function, shared by the tooltip and by the button that opens the folder.
 */
#include "VantorMax/settings/dialogRollouts/DrRollout.h"

#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/dialogRollouts/IpBoxWidget.h"
#include "VantorMaxShared/HostVersion.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/Files.h"
#include "tulmar/win/TranslationTable.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/render/DrMaster.h"

namespace Tulmar::Vantor {

namespace {

constexpr int SLAVE_LIST = 2337;
constexpr int RETAIN_EXR_BOX = 2074;
constexpr int OPEN_EXR_FOLDER = 2557;
constexpr i32 MAX_PIXELS_PER_TRANSFER = 803;

/// Removes the elements at `rows` (ascending) from `values`, the last first; rows past its end are skipped.
template <typename T> Stack<T> withoutRows(Stack<T> values, const Stack<i32>& rows) {
    // Going from the last row down keeps the lower indices valid: rows 1 and 3 of {a, b, c, d}
    // remove d, then b, and leave {a, c}. Removing b first would leave three elements, and row 3
    // would then miss d.
    for (i32 i = rows.size() - 1; i >= 0; --i) {
        // The same rows are applied to three separately stored arrays, so one of them can be
        // shorter than the list: row 3 leaves a two-element array as it is.
        if (rows[i] < values.size()) {
            values.removeAt(rows[i]);
        }
    }
    return values;
}

} // namespace

Io::Path DrRollout::receivedExrFolder() {
    return getPluginConfigDir() / Io::Path(u"drDump/");
}

void DrRollout::initParamsDlg() {
    // The box gets no tooltip here because its text contains a path known only at run time;
    // showRetainExrTooltip sets it once the box has been added.
    addCheckBox(SettingId::DR_RETAIN_EXR, RETAIN_EXR_BOX, {});
    showRetainExrTooltip();
    // The callback captures this, so its registration is kept in a member of the rollout.
    mTooltipTranslation = TranslationTable::getInstance().registerCallback([this] { showRetainExrTooltip(); });
    addCheckBox(SettingId::DR_ENABLE, 2066, {});
    addCheckBox(SettingId::DR_SEARCH_DURING_RENDER, 2065,
                u"When enabled, Vantor searches for any machines with the slave application running and adds them "
                u"to the rendering, even after it has already started. As a result, any machines where the slave "
                u"application was launched at some point during the rendering will join, and any machines where the "
                u"rendering was interrupted due to an error or user intervention will be able to re-join the "
                u"rendering again.");
    addSpinner(SettingId::DR_SYNCH_INTERVAL, 2071, 2072,
               u"The interval at which the slave machines send rendered data to the master machine. Lower values "
               u"increase the update rate at the expense of network traffic and vice-versa.");
    addSpinner(MAX_PIXELS_PER_TRANSFER, 2067, 2068,
               u"The size of packets into which data from slave machines will be split. Lower values decrease "
               u"network traffic and memory usage.");
    addButton(2069, [this](IRollout&, bool) { searchSlaves(); }, false,
              u"Search the network and list all machines available for distributed rendering.");
    addButton(2070, [this](IRollout&, bool) { loadIpList(); }, false,
              u"Loads IPs from a specified plain text file (one IP per line).");
    auto slaves = std::make_unique<IpBoxWidget>(window(), SLAVE_LIST);
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. From
    // then on mSlaves only refers to the widget and does not own it.
    mSlaves = slaves.get();
    registerWidget(std::move(slaves),
                   {SettingId::DR_SLAVE_RESOLVED_NAMES, SettingId::DR_SLAVE_ADDRESSES, SettingId::DR_SLAVE_ENABLED},
                   {SLAVE_LIST}, {});
    addButton(2516, [this](IRollout&, bool) { addSlaveRow(); }, false, {});
    addButton(2517, [this](IRollout&, bool) { removeSelectedSlaves(); }, false, {});
    addButton(OPEN_EXR_FOLDER, [this](IRollout&, bool) { openReceivedExrFolder(); }, false, {});
}

// Greys out the folder button while received files are not retained. Its key, -5, goes with its
// place as the fifth addButton call in initParamsDlg, so adding a button before it or reordering
// them calls for another key here.
void DrRollout::updateEnabledStates() {
    const bool retained = settings().getProperty(SettingId::DR_RETAIN_EXR).asBool();
    // The folder button is the last button added.
    if (IWidget* const open = widgetOf(-5)) {
        open->setEnabled(retained);
    }
}

void DrRollout::onControlMessage(const int, const UINT message, const WPARAM wparam, const LPARAM lparam) {
    // mSlaves is null until initParamsDlg has made the list, so a message that arrives earlier is
    // dropped. Later ones go to the list whatever control they name.
    if (mSlaves != nullptr) {
        mSlaves->onMessage(message, wparam, lparam);
    }
}

void DrRollout::showRetainExrTooltip() {
    // The text is translated with the placeholder still in it, so the lookup key does not depend
    // on the folder; the path is put in afterwards.
    const String text = TranslationTable::getInstance().getLocalized(
        u"When enabled, received EXR files from slaves will be stored in the folder {FOLDER_NAME}");
    setTooltip(text.replaceAll(u"{FOLDER_NAME}", receivedExrFolder().nativeStr()), RETAIN_EXR_BOX);
}

void DrRollout::loadIpList() {
    const HWND main = GetCOREInterface()->GetMAXHWnd();
    const Io::Path file = Wx::filenameOpenDlg(main, u"Select file", {{u"Plain text IP addresses", {u"txt"}}}, {});
    // An empty path means that no file was chosen: the action ends without a message and the
    // settings stay as they were.
    if (file.isEmpty()) {
        return;
    }
    if (vantorFpInterface().loadDrIpFile(file.nativeStr()) != 0) {
        Wx::showOkDialog(main, u"Vantor renderer error", u"Cannot open/read the specified file.", Wx::ICON_ERROR);
    }
}

void DrRollout::addSlaveRow() {
    // The empty row goes straight into label editing, so the address is typed in place. No setting
    // is written here.
    const i32 row = mSlaves->list().addRow(String());
    mSlaves->list().editLabel(row);
}

void DrRollout::removeSelectedSlaves() {
    // The selection and all three arrays are read before the first write, so a refresh of the list
    // set off by a write cannot change which rows are removed.
    const Stack<i32> selected = mSlaves->list().selectedRows();
    const Property addresses = settings().getProperty(SettingId::DR_SLAVE_ADDRESSES);
    const Property names = settings().getProperty(SettingId::DR_SLAVE_RESOLVED_NAMES);
    const Property enabled = settings().getProperty(SettingId::DR_SLAVE_ENABLED);
    settings().writeProperty(SettingId::DR_SLAVE_ADDRESSES, withoutRows(addresses.asStringArray(), selected), 0, 0);
    settings().writeProperty(SettingId::DR_SLAVE_RESOLVED_NAMES, withoutRows(names.asStringArray(), selected), 0, 0);
    settings().writeProperty(SettingId::DR_SLAVE_ENABLED, withoutRows(enabled.asBoolArray(), selected), 0, 0);
}

void DrRollout::searchSlaves() {
    const Stack<FoundSlave> found = IDrMaster::find(u"Max" + String::fromInt(maxVersionYear()));
    // One push to each array per machine keeps the indices aligned. The result replaces the stored
    // list and is not merged into it: earlier rows go away, and a search that finds nothing stores
    // three empty arrays.
    Stack<String> addresses;
    Stack<String> names;
    Stack<bool> enabled;
    for (const FoundSlave& slave : found) {
        addresses.push(slave.address);
        names.push(slave.name);
        enabled.push(true);
    }
    settings().writeProperty(SettingId::DR_SLAVE_ADDRESSES, addresses, 0, 0);
    settings().writeProperty(SettingId::DR_SLAVE_RESOLVED_NAMES, names, 0, 0);
    settings().writeProperty(SettingId::DR_SLAVE_ENABLED, enabled, 0, 0);
}

void DrRollout::openReceivedExrFolder() {
    // The folder is created before it is opened, since it need not exist until a first EXR file
    // has been stored.
    const Io::Path folder = receivedExrFolder();
    (void)Io::createDirectories(folder);
    openFolderUi(folder);
}

} // namespace Tulmar::Vantor
