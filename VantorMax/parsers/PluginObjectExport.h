#pragma once

// The nodes whose objects bring their own render data: the system's proxies and fractals, instancers and VR warps.

#include "VantorMax/parsers/ParsedNode.h"

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/MaterialData.h"

namespace Tulmar::Vantor {

class IMeshToIGeometryGroupLoader;
class RenderParams;
class SceneParser;
struct NodeConversions;

/// Whether the node's base object is the system's proxy and renders through its own loader (it caches its samples
/// in memory, or shows its full mesh).
bool isProxyHandled(INode* node, TimeValue t);

/// Loads one time step of a proxy into the loader: (time, step, loader), false when the step cannot be loaded.
using ProxyStepLoad = Function<bool(TimeValue, i32, IMeshToIGeometryGroupLoader&)>;

/// The steps at `times` as one mesh of `group`; nothing unless every step loaded.
bool loadProxySteps(const Stack<TimeValue>& times, const ProxyStepLoad& load,
                    const Stack<DisplacementData>& displacement, IGeometryGroup& group);

/// The node's proxy (its base object) as one mesh of `group`, with a step per geometry motion segment when the proxy
/// changes within the shutter. False when the node has no proxy or a step fails.
bool parseProxyGeometry(SceneParser& parser, INode* node, const Stack<DisplacementData>& displacement,
                        IGeometryGroup& group);

/// Converts the geometry of `source` into `group` as a plain node, displaced per material slot by `displacement`;
/// false when it has none.
bool convertNodeGeometry(SceneParser& parser, INode* source, const Stack<DisplacementData>& displacement,
                         IGeometryGroup& group);

/// Instances, for every element of the entry's instancer object, its source's geometry: one group per distinct
/// source, each registered with the instancer's node.
void parseInterfaceScatter(SceneParser& parser, ParsedNode& entry);

/// Records the entry's VR warp in the render output's storage output when the render is a VR render through the
/// warp's camera and the warp's camera list lets that camera see it.
void parseVrWarp(SceneParser& parser, ParsedNode& entry, ::Object* object);

/// The entry's fractal object as a group whose volume is the fractal's configuration at the frame time, instanced
/// with the node's placement and materials.
void parseFractalObject(SceneParser& parser, ParsedNode& entry, ::Object* object);

/// Fills the dispatcher's proxy, instancer, fractal and VR warp rows; the proxy test reads its nodes at the render time of
/// `params`.
void installPluginObjectConversions(NodeConversions& conversions, const RenderParams& params);

} // namespace Tulmar::Vantor
