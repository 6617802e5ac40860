#pragma once

#include "VantorMax/parsers/ParsedNode.h"

#include "max.h"

namespace Tulmar::Vantor {

class SceneParser;
struct NodeConversions;

/// Whether the node's object is (or delegates to) a Particle Flow particle group.
bool getParticleFlowObject(INode* node);

/// The particles of the entry's particle group `object` as instances of their shape meshes: one geometry group per
/// distinct shape, each particle instance carrying its "max.pflow.inst" record.
void parseParticleFlow(SceneParser& parser, ParsedNode& entry, ::Object* object);

/// Fills the dispatcher's Particle Flow row and its node test.
void installParticleFlowConversion(NodeConversions& conversions);

} // namespace Tulmar::Vantor
