#pragma once

#include "max.h"
#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

#if VANTOR_MAX_VERSION >= 2015
/// The Nitrous display of the geometry objects that hand the viewport render items of their own.
using GeomObjectDisplay = MaxSDK::Graphics::IObjectDisplay2;

/// The mesh's own Nitrous display; null when it has none.
inline MaxSDK::Graphics::IMeshDisplay2* meshDisplay(::Mesh& mesh) {
    return static_cast<MaxSDK::Graphics::IMeshDisplay2*>(mesh.GetInterface(MaxSDK::Graphics::IMESH_DISPLAY2_INTERFACE_ID));
}

/// Prepares the mesh's render items; false when it has no display or the display fails.
inline bool prepareMesh(::Mesh& mesh, MaxSDK::Graphics::GenerateMeshRenderItemsContext& context) {
    MaxSDK::Graphics::IMeshDisplay2* const display = meshDisplay(mesh);
    return display != nullptr && display->PrepareDisplay(context);
}
#else
/// The 2014 build's Nitrous display: one update that fills the object's own render-item container.
using GeomObjectDisplay = MaxSDK::Graphics::IObjectDisplay;
#endif

} // namespace Tulmar::Vantor
