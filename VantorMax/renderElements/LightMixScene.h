#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/scene/RenderElementParams.h"

#include <set>

namespace Tulmar::Vantor {

/// The nodes of a light-mix layer and their objects, each once.
struct NodesAndObjects {
    std::set<INode*> nodes;
    std::set<::Object*> objects;
};

/// Makes one light-mix layer permanent in the scene: the layer's environment maps get the colour and intensity
/// folded into a colour-correction map, its lights their intensity and colour multiplied and its light materials
/// apply the tint themselves. False, changing nothing, for the layer of unassigned light.
bool applyLightMixToScene(const RenderElementParams::LightSelect& group, const AColor& color, f32 intensity);

/// The frame buffer's form: the layer is the light-select element of channel `element` of `frameBuffer`, its
/// colour the first of `values` and its intensity `factor`. False, changing nothing, when the channel is no
/// light-select element, when no colour is given, or for the layer of unassigned light.
bool applyLightMixToScene(const IFrameBuffer& frameBuffer, i32 element, const Stack<Rgb>& values, f32 factor);

/// The scene nodes of `handles` and their objects, after giving the nodes objects of their own when an instance of
/// one of them lies outside the group.
NodesAndObjects getAllINodesAndUniqueObjects(const Stack<OpaqueHandle>& handles);

void applyLightMixToEnvironments(TimeValue t, const Stack<OpaqueHandle>& environments, const AColor& color,
                                 f32 intensity);
void applyLightMixToLights(TimeValue t, const std::set<::Object*>& objects, const AColor& color, f32 intensity);
void applyLightMixToMaterials(TimeValue t, const std::set<INode*>& nodes, const AColor& color, f32 intensity);

} // namespace Tulmar::Vantor
