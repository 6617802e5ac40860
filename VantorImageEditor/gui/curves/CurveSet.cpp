#include "gui/curves/CurveSet.h"

namespace Tulmar::Vantor {

CurveSet::CurveSet(const Curve& master, const Curve& red, const Curve& green, const Curve& blue)
    : mCurves{master, red, green, blue} {
    for (Curve& curve : mCurves) {
        if (curve.points.empty()) {
            curve.handles.clear();
            curve.addPoint({0.f, 0.f});
            curve.addPoint({1.f, 1.f});
            curve.invalidate();
        }
    }
}

} // namespace Tulmar::Vantor
