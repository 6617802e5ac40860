/*
 * Runs the scene pick that turns a node into a proxy file. The host calls Filter and HitTest while
 * the mouse moves and Pick on a click; Pick then asks for a path and a frame range and hands both
 * to createProxyFromNode. The target proxy and the button are kept in the one object proxyPick()
 * returns, so a new start replaces the earlier target.
 */
#include "VantorMaxUtils/Proxy/ProxyPick.h"

#include "VantorMaxShared/UiCallbackGuard.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyCreation.h"
#include "VantorMaxUtils/Proxy/ProxyFrameRange.h"

#include "tulmar/io/FileFilter.h"
#include "tulmarwx/FileDialogs.h"

namespace Tulmar::Vantor {

namespace {
/// The point cloud stored in a proxy made by picking.
constexpr u64 PICKED_POINT_CLOUD_SIZE = 10000;
} // namespace

// Both members are set before SetPickMode, because entering the mode calls EnterMode, which
// already needs the button.
void ProxyPick::start(Proxy* proxy, HWND button) {
    mProxy = proxy;
    mButton = button;
    GetCOREInterface()->SetPickMode(this);
}

bool ProxyPick::isActive() const {
    return GetCOREInterface()->GetCurPickMode() == this;
}

// The mode is cleared before the button is forgotten, so that ExitMode can still release its
// pressed look.
void ProxyPick::end() {
    if (isActive()) {
        GetCOREInterface()->ClearPickMode();
    }
    mButton = nullptr;
}

BOOL ProxyPick::Filter(INode* node) {
    if (node == nullptr) {
        return FALSE;
    }
    ::Object* const object = node->EvalWorldState(GetCOREInterface()->GetTime()).obj;
    // Proxies are refused by class id first, even if they could convert to triangles.
    return object != nullptr && object->ClassID() != PROXY_CLASS_ID && object->CanConvertToType(triObjectClassID)
               ? TRUE
               : FALSE;
}

BOOL ProxyPick::HitTest(IObjParam*, HWND hWnd, ViewExp* vpt, const IPoint2 m, int) {
    BOOL hit = FALSE;
    runGuarded(u"Tulmar::Vantor::ProxyPick::HitTest", [&] {
        if (INode* const node = GetCOREInterface()->PickNode(hWnd, m, this)) {
            vpt->LogHit(node, nullptr, 0, 0);
            hit = TRUE;
        }
    });
    return hit;
}

BOOL ProxyPick::Pick(IObjParam*, ViewExp* vpt) {
    // A return inside the guarded lambda, on a cancelled file dialog for instance, leaves just the
    // lambda; Pick still returns TRUE, which ends the mode.
    runGuarded(u"Tulmar::Vantor::ProxyPick::Pick", [&] {
        INode* const node = vpt->GetClosestHit();
        if (node == nullptr || mProxy == nullptr) {
            return;
        }
        Interface* const ip = GetCOREInterface();
        const Tulmar::Io::Path path = Wx::filenameSaveDlg(
            ip->GetMAXHWnd(), u"Save as", {Tulmar::Io::FileFilter{u"Vantor Proxy", {u"vgeo"}}}, 0, Tulmar::Io::Path());
        if (path.isEmpty()) {
            return;
        }
        if (const Optional<ProxyFrameRange> range = askProxyFrameRange(node)) {
            createProxyFromNode(*mProxy, path, node, range->from, range->to, PICKED_POINT_CLOUD_SIZE, 1);
        }
    });
    return TRUE;
}

void ProxyPick::showPressed(const bool pressed) const {
    // GetICustButton must be paired with ReleaseICustButton, hence the release within the same
    // branch.
    if (ICustButton* const button = mButton != nullptr ? GetICustButton(mButton) : nullptr) {
        button->SetCheck(pressed ? TRUE : FALSE);
        ReleaseICustButton(button);
    }
}

void ProxyPick::EnterMode(IObjParam*) {
    showPressed(true);
}

void ProxyPick::ExitMode(IObjParam*) {
    showPressed(false);
}

ProxyPick& proxyPick() {
    static ProxyPick pick;
    return pick;
}

} // namespace Tulmar::Vantor
