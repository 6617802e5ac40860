/*
 * Runs the main rollout of a proxy: it passes button presses on to loading, picking, batch
 * conversion or duplication and then refreshes the controls. One dialog object serves the rollout
 * and stores no proxy of its own. Each call finds the proxy through the parameter block on
 * display, so it follows the selection. Update() is the one place that sets enabled states and the
 * statistics, and a handled command ends there.
 */
#include "VantorMaxUtils/Proxy/ProxyMainDlgProc.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyCreation.h"
#include "VantorMaxUtils/Proxy/ProxyInfo.h"
#include "VantorMaxUtils/Proxy/ProxyPick.h"

#include "tulmar/io/FileFilter.h"
#include "tulmarwx/FileDialogs.h"

namespace Tulmar::Vantor {

namespace {

enum : int {
    KEEP_IN_MEMORY = 5367,
    POINT_CLOUD_EDIT = 5368,
    POINT_CLOUD_SPIN = 5369,
    PICK = 5371,
    LOAD = 5372,
    RELOAD = 5373,
    STATS = 5374,
    BATCH = 5375,
    DUPLICATE = 5377,
};

/// The custom buttons of the rollout with their tooltips.
struct RolloutButton {
    int id;
    const char16_t* tooltip;
};
const RolloutButton BUTTONS[] = {
    {PICK, u"Creates a new proxy from an object picked from the scene."},
    {LOAD, u"Loads an existing proxy object from a file."},
    {BATCH, u"Prompts for a directory, and converts all proxies in that directory, and in its subdirectories, to the "
            u"latest Vantor format (.vgeo). Original proxy files are preserved."},
    {DUPLICATE, u"Clones this proxy to a regular mesh object."},
};

const char16_t* const KEEP_IN_MEMORY_TOOLTIP =
    u"Do not flush the model from RAM between renders. Increases scene parsing speed and memory consumption when "
    u"enabled.\n\nWhen the viewport display method is set to 'Full mesh', the model is always kept in memory.";

/// The main rollout: file loading, picking, re-saving and duplicating, the enable rules of the display method and
/// the statistics text.
class ProxyMainDlgProcImp : public DlgProcBase {
public:
    // Runs when the rollout opens and after each handled command. Without a proxy or a window it
    // does nothing.
    void Update(const TimeValue) override {
        Proxy* const proxy = currentProxy();
        HWND const hwnd = windowHandle();
        if (proxy == nullptr || hwnd == nullptr) {
            return;
        }
        const ProxyPreviz previz = proxy->previzType();
        setControlEnabled(KEEP_IN_MEMORY, previz != ProxyPreviz::FULL_MESH);
        if (previz == ProxyPreviz::FULL_MESH) {
            // Changes only the look of the check box, which is disabled in this mode. The message
            // does not notify the parent window, so the stored parameter keeps the user's own
            // setting.
            SendDlgItemMessageW(hwnd, KEEP_IN_MEMORY, BM_SETCHECK, BST_CHECKED, 0);
        }
        // The point cloud size matters only to the point cloud display, so its edit field and
        // spinner are enabled together for that mode alone.
        setControlEnabled(POINT_CLOUD_EDIT, previz == ProxyPreviz::POINT_CLOUD);
        setControlEnabled(POINT_CLOUD_SPIN, previz == ProxyPreviz::POINT_CLOUD);
        SetDlgItemTextW(hwnd, STATS, proxyInfoText(*proxy).toWide().c_str());
    }

    void handleInitDialog(const TimeValue t) override {
        if (ICustButton* const pick = GetICustButton(GetDlgItem(windowHandle(), PICK))) {
            // A check button can stay pressed, which lets it show that a pick is in progress.
            pick->SetType(CBT_CHECK);
            ReleaseICustButton(pick);
        }
        Update(t);
    }

    void handleInitTooltips() override {
        for (const RolloutButton& button : BUTTONS) {
            // GetICustButton() hands out a control that must be released again, once for each
            // button.
            ICustButton* const control = GetICustButton(GetDlgItem(windowHandle(), button.id));
            setLocalizedWindowText(control, button.tooltip);
            ReleaseICustButton(control);
        }
        setParamTooltip(PROXY_CACHE_IN_RAM, KEEP_IN_MEMORY_TOOLTIP);
    }

    void handleDestroy(TimeValue) override {
        // The running pick was given a button of this window, so it has to end before that button
        // disappears.
        if (proxyPick().isActive()) {
            proxyPick().end();
        }
    }

    void handleCommand(const TimeValue t, const WPARAM wParam, LPARAM) override {
        Proxy* const proxy = currentProxy();
        if (proxy == nullptr) {
            return;
        }
        IParamBlock2* const pb = paramMapParamBlock();
        Interface* const ip = GetCOREInterface();
        switch (LOWORD(wParam)) {
        case PICK:
            // The button works as a switch: a second press ends the pick instead of starting
            // another.
            if (proxyPick().isActive()) {
                proxyPick().end();
            } else {
                proxyPick().start(proxy, GetDlgItem(windowHandle(), PICK));
            }
            break;
        case LOAD: {
            const Tulmar::Io::Path path = Wx::filenameOpenDlg(
                ip->GetMAXHWnd(), u"Select a proxy file",
                {Tulmar::Io::FileFilter{u"All formats", {u"vproxy", u"obj", u"vmesh", u"vbin", u"vzmesh", u"vgeo"}}},
                Tulmar::Io::Path(String(ip->GetProjectFolderDir())));
            // An empty path means that the user cancelled, and the current file stays.
            if (!path.isEmpty()) {
                pb->SetValue(PROXY_FILENAME, t, path.genericStr().toWide().c_str());
            }
            break;
        }
        case RELOAD:
            // The name is unchanged here, so the handler is called directly to read the file again
            // rather than setting the parameter to the value it already has.
            proxy->onFilenameChanged(readPbString(pb, PROXY_FILENAME, t));
            break;
        case BATCH:
            batchResaveProxiesUi(*proxy);
            break;
        case DUPLICATE:
            duplicateProxyToMesh(*proxy);
            break;
        default:
            // Other controls also send commands. Returning here spares them the refresh below.
            return;
        }
        Update(t);
    }

private:
    Proxy* currentProxy() const {
        IParamBlock2* const pb = paramMapParamBlock();
        // The owner of the block is the object being edited. The cast gives null for an owner of
        // another class, which callers treat like a missing block.
        return pb != nullptr ? dynamic_cast<Proxy*>(pb->GetOwner()) : nullptr;
    }
};

} // namespace

DlgProcBase* proxyMainDlgProc() {
    // Created on first use and kept until the library is unloaded, so callers can hold the
    // pointer.
    static ProxyMainDlgProcImp proc;
    return &proc;
}

} // namespace Tulmar::Vantor
