#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class SceneParser;
class SunObject;
struct NodeConversions;
struct ParsedNode;

/// The turbidity `sun` renders with: that of the environment's sky map linked to it, else of the first sky map,
/// else the default 2.5.
float findSunTurbidity(SceneParser& parser, SunObject& sun);

/// The system's sun of the entry as a sun of the render core, unless it is off; recorded as the node's removable
/// object and among the render's sun nodes.
void parseSun(SceneParser& parser, ParsedNode& entry);

/// Fills the dispatcher's sun row.
void installSunConversion(NodeConversions& conversions);

} // namespace Tulmar::Vantor
