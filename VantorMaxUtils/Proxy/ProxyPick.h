#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class Proxy;

/// The pick mode of the main rollout's "Pick from scene...": a node whose object converts to triangles (and is no
/// proxy) is picked, a file to save is asked for, and the proxy is made of the node into it.
class ProxyPick : public PickModeCallback, public PickNodeCallback {
public:
    /// Starts picking for `proxy`; the custom button `button` (may be null) shows the mode pressed while it runs.
    void start(Proxy* proxy, HWND button);
    /// Ends the mode when it is the host's current one.
    void end();
    bool isActive() const;

    BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override;

private:
    Proxy* mProxy = nullptr;
    void showPressed(bool pressed) const;

    HWND mButton = nullptr;
};

/// The one pick mode of the proxies.
ProxyPick& proxyPick();

} // namespace Tulmar::Vantor
