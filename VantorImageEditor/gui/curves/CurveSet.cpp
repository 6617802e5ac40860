/*
 * Fills curves that come without points with the identity's two; points and handles are cleared
 * together so that neither list keeps entries of the old curve.
 */
#include "gui/curves/CurveSet.h"

namespace Tulmar::Vantor {

void setIdentityPoints(Curve& curve) {
    curve.points.clear();
    curve.handles.clear();
    curve.addPoint({0.f, 0.f});
    curve.addPoint({1.f, 1.f});
}

CurveSet::CurveSet(const Curve& master, const Curve& red, const Curve& green, const Curve& blue)
    : mCurves{master, red, green, blue} {
    for (Curve& curve : mCurves) {
        if (curve.points.empty()) {
            setIdentityPoints(curve);
        }
    }
}

} // namespace Tulmar::Vantor
