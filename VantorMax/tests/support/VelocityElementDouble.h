#pragma once

#include "max.h"

#include "maxsdk/RenderElements.h"

namespace Tulmar::Vantor::TestSupport {

/// The velocity render element as an element manager holds it: only its class matters.
class VelocityElementDouble final : public MaxRenderElement {
public:
    Class_ID ClassID() override { return Class_ID(0x85481DD7, 0x1A1237C1); }
};

/// Fills `manager`: its elements switched on or off, and with `element` a velocity element enabled or not.
inline void holdVelocityElement(IRenderElementMgr& manager, const bool element, const BOOL enabled, const BOOL active) {
    manager.SetElementsActive(active);
    if (element) {
        auto* const velocity = new VelocityElementDouble();
        velocity->SetEnabled(enabled);
        manager.AddRenderElement(velocity);
    }
}

} // namespace Tulmar::Vantor::TestSupport
