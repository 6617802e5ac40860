#pragma once

#include "VantorMax/parsers/ParsedNode.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/Medium.h"

namespace Tulmar::Vantor {

class SceneParser;
class VolumeGridBase;
struct NodeConversions;

/// Gives the medium's group `group` the medium, then an instance of the entry (its transform, its node and its
/// attributes) with one material that carries `params` under `name`, seen by the rays that see the node at `t`.
SharedPtr<IInstance> addMediumInstance(SceneParser& parser, IGeometryGroup& group, const ParsedNode& entry,
                                       const String& name, SharedPtr<IMediumParams> params,
                                       SharedPtr<IMediumWithGeometry> medium, TimeValue t);

/// The entry's volume grid as a medium in a geometry group of its own; problems are reported against the node and
/// leave the scene without it.
void exportVolumeGrid(SceneParser& parser, const ParsedNode& entry, VolumeGridBase& grid);

/// The dispatcher's volume grid row: the entry's evaluated object `object` when it is the system's volume grid.
void parseVolumeGrid(SceneParser& parser, ParsedNode& entry, ::Object* object);

/// Fills the dispatcher's volume grid row.
void installVolumeGridConversion(NodeConversions& conversions);

} // namespace Tulmar::Vantor
