#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/IGeometryGroup.h"

namespace Tulmar::Vantor {

class Light;
class SceneParser;
class SkyTex;
struct NodeConversions;
struct ParsedNode;

/// The system's light of the entry as emissive geometry: an ideal sphere, or the light's shape mesh, instanced with
/// the entry's transform samples under a ray-switch material whose base emits. At most one instance.
void parseLight(SceneParser& parser, ParsedNode& entry);

/// The light's shape mesh at the render time as a mesh of `group`; false when it has no faces.
bool parseLightMesh(SceneParser& parser, INode* node, Light& light, IGeometryGroup& group);

/// A standard 3ds Max light of the entry as a light shader of the render core (through the `MaxLight` adapter),
/// recorded as the node's light object. Lights that are off or of other classes give nothing.
void parseMaxLight(SceneParser& parser, ParsedNode& entry);

/// `tm` with its linear part replaced by its orthonormal polar factor; the translation kept.
AffineTm rotationOfTransform(const AffineTm& tm);

/// The include list, else the exclude list, that a scripted light of another renderer answers for `node`; an empty
/// exclude list when it answers neither.
ExcludedNodes getScriptedLightExcludeList(INode* node);

/// The system's sky map inside the tree of `map` (the map itself, else its active sub-maps in slot order, depth
/// first); null when there is none.
SkyTex* findSkyTex(Texmap* map);

/// Fills the dispatcher's rows of the system's light and of the 3ds Max lights.
void installLightConversions(NodeConversions& conversions);

} // namespace Tulmar::Vantor
