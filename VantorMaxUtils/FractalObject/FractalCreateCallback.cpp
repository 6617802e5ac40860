/*
 * Turns the mouse messages of a create drag into the new node's matrix: point 0 stores the centre
 * and gives a small placeholder scale, and point 1 measures the radius from that stored centre, so
 * it relies on point 0 having come first.
 */
#include "VantorMaxUtils/FractalObject/FractalCreateCallback.h"

#include <algorithm>

namespace Tulmar::Vantor {

int FractalCreateCallback::proc(ViewExp* vpt, const int msg, const int point, int, const IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT) {
        return CREATE_ABORT;
    }
    if (msg == MOUSE_FREEMOVE) {
        IPoint2 snapped;
        vpt->SnapPreview(m, snapped);
        return CREATE_CONTINUE;
    }
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    IPoint2 snapped;
    if (point == 0) {
        centre = vpt->SnapPoint(m, snapped);
        mat.IdentityMatrix();
        mat.Scale(Point3(0.01f, 0.01f, 0.01f));
        mat.SetTrans(centre);
        return CREATE_CONTINUE;
    }
    if (point == 1) {
        // A centre at (10, 0, 0) and a cursor at (13, 4, 0) give radius 5. The lower bound keeps a
        // click without a drag from producing a zero scale, which could not be inverted.
        const float radius = std::max(Length(vpt->SnapPoint(m, snapped) - centre), 0.0001f);
        mat.IdentityMatrix();
        mat.Scale(Point3(radius, radius, radius));
        mat.SetTrans(centre);
        return msg == MOUSE_POINT ? CREATE_STOP : CREATE_CONTINUE;
    }
    return CREATE_CONTINUE;
}

} // namespace Tulmar::Vantor
