#pragma once

#include "VantorMax/parsers/ParsedNode.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "vantor/scene/IInstance.h"
#include "vantor/scene/MaterialData.h"

namespace Tulmar::Vantor {

class SceneParser;

/// The conversions the node dispatcher chooses from by the class of a node's evaluated object, one row each.
enum class NodeKind : i32 {
    INSTANCER,
    PARTICLE_FLOW,
    FRACTAL,
    HAIR_AND_FUR,
    VR_WARP,
    SUN,
    OWN_LIGHT,
    OTHER_RENDERER_LIGHT,
    MAX_LIGHT,
    FLUID,
    VOLUME_GRID,
    COUNT
};

/// The geometry conversions: one mesh built per batch, one instance per entry of the batch.
enum class GeometryKind : i32 { STRANDS, ELEMENTS, PROXY, MESH, COUNT };

/// The conversions the dispatcher calls. A row without a conversion converts nothing; each node conversion fills
/// its row when it joins the plug-in.
struct NodeConversions {
    /// Converts one entry (the parser, the entry, the evaluated object).
    using EntryConversion = Function<void(SceneParser&, ParsedNode&, ::Object*)>;
    /// Builds the geometry of a batch from its first entry, displaced per material slot as the batch's materials
    /// say, and answers one instance per listed entry, in list order (null for an entry that got none).
    using GeometryConversion = Function<Stack<SharedPtr<IInstance>>(SceneParser&, const Stack<i32>& entries, ::Object*,
                                                                    const Stack<DisplacementData>& displacement)>;
    /// A node test of a conversion that takes only some nodes of its class.
    using NodeTest = Function<bool(INode*)>;

    EntryConversion entries[i32(NodeKind::COUNT)];
    GeometryConversion geometry[i32(GeometryKind::COUNT)];
    /// The Particle Flow conversion accepts the node (without a test, none is accepted).
    NodeTest acceptsParticleFlow;
    /// The proxy conversion accepts the node.
    NodeTest acceptsProxy;

    EntryConversion& operator[](const NodeKind kind) { return entries[i32(kind)]; }
    GeometryConversion& operator[](const GeometryKind kind) { return geometry[i32(kind)]; }
};

} // namespace Tulmar::Vantor
