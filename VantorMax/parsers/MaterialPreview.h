#pragma once

#include "max.h"

#include "vantor/core/IRenderingCore.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

class RenderParams;

/// Gives a material-editor render (`settings`, its own store) the fixed preview settings, with the material
/// editor's own four settings taken from `source`, the renderer's main store.
void applyDerivedRenderSettings(IMaxSettings& settings, const IMaxSettings& source);

/// The first node of `root`'s tree (depth first, `root` itself first) whose world-state object converts to a
/// triangle mesh; null when there is none.
INode* findFirstMeshNode(INode* root);

/// The size of the material editor's sample object, from the first mesh of the sample node's tree in the active
/// viewport; 100.0 when there is no sample node or no mesh under it.
f32 previewObjectSize(INode* sampleNode);

/// Replaces 3ds Max's sample scene of the material-editor render `renderer` by `core`'s own preview scene, sized by
/// the sample object and showing the sample node's material.
void setupMaterialPreviewScene(RenderParams& renderer, IRenderingCore& core);

} // namespace Tulmar::Vantor
