#pragma once

#include "max.h"
#include "maxsdk/Nitrous.h"

#include <vector>

namespace Tulmar::Vantor {

#if VANTOR_MAX_VERSION >= 2015
/// The Nitrous display of the light-like objects.
using ObjectDisplayInterface = MaxSDK::Graphics::IObjectDisplay2;
#else
/// The 2014 build draws the light-like objects through Display only.
class ObjectDisplayInterface {};
#endif

/// One polyline of an object's viewport gizmo, in the node's object space.
struct DisplayLine {
    std::vector<Point3> points;
    bool closed = false;
};

/// Draws the lines through the legacy graphics window, in its current transform and colour.
inline void drawDisplayLines(GraphicsWindow* gw, std::vector<DisplayLine>& lines) {
    for (DisplayLine& line : lines) {
        gw->polyline(int(line.points.size()), line.points.data(), nullptr, line.closed ? TRUE : FALSE, nullptr);
    }
}

} // namespace Tulmar::Vantor
