#pragma once

// What the scene-objects plug-in asks of the renderer object: header-only, reached through the renderer's
// GetInterface once its Class_ID is the system renderer's.

#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/render/Logger.h"

#include "max.h"

namespace Tulmar::Vantor {

inline const Interface_ID RENDERER_ACCESS_INTERFACE_ID(0x3d8b1c52, 0x69a04e17);

class RendererAccess : public BaseInterface {
public:
    Interface_ID GetID() override { return RENDERER_ACCESS_INTERFACE_ID; }
    /// The renderer's logger; empty when it has none.
    virtual SharedPtr<ILogger> getLogger() = 0;
};

/// The access of the current production renderer when it is the system's renderer; null for another one.
inline RendererAccess* productionRendererAccess() {
    Renderer* renderer = GetCOREInterface()->GetProductionRenderer();
    if (!renderer || renderer->ClassID() != VANTOR_RENDERER_CLASS_ID) {
        return nullptr;
    }
    return dynamic_cast<RendererAccess*>(renderer->GetInterface(RENDERER_ACCESS_INTERFACE_ID));
}

} // namespace Tulmar::Vantor
