#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include "max.h"

namespace Tulmar::Vantor {

/// One strip of the icon: its points (a closed strip repeats its first point at the end) and whether it is closed.
using IconStripCallback = Function<void(const Stack<Point3>& points, bool closed)>;

/// The scatter icon of half-size `s` in the object's XY plane: the square, the node's name (when it has one), three
/// circles and the label "VS", each text stroke an open strip. Both drawing paths take it from here.
void emitScatterIcon(float s, const String& nodeName, const IconStripCallback& strip);

/// The colour instances of `model` are drawn in: the frozen colour for a frozen scatter node that does not use the
/// original wire colours; else the model's or the scatter node's wire colour; brighter (value × 1.33, at most 1)
/// while the scatter node is selected; clamped to [0, 1].
Color scatterInstanceColor(INode* scatterNode, INode* model, bool useOriginalWireColors);

} // namespace Tulmar::Vantor
