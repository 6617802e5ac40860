/*
 * Turns the mouse messages of a light's interactive creation into its width and height parameters
 * and its position. The first point places the light with zero width, later moves resize it live,
 * and a click on the last point ends the creation. Later points rely on state kept from earlier
 * ones: the start position and, for a cylinder, the screen position.
 */
#include "VantorMaxUtils/Light/LightCreation.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {
Point3 snap(ViewExp* vpt, const IPoint2& m) {
    IPoint2 snapped;
    return vpt->SnapPoint(m, snapped, nullptr, 0);
}
} // namespace

void LightCreateCallback::set(const ParamID id, const float value) {
    if (light != nullptr && light->GetParamBlock(0) != nullptr) {
        light->GetParamBlock(0)->SetValue(id, 0, value);
    }
}

int LightCreateCallback::proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_FREEMOVE) {
        IPoint2 snapped;
        vpt->SnapPreview(m, snapped, nullptr, 0);
        return CREATE_CONTINUE;
    }
    if (msg == MOUSE_ABORT) {
        return CREATE_ABORT;
    }
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    const bool click = msg == MOUSE_POINT;
    if (point == 0) {
        start = snap(vpt, m);
        mat.SetTrans(start);
        set(LIGHT_WIDTH, 0.f);
        if (shape != LightShape::DISK) {
            set(LIGHT_HEIGHT, 0.f);
        }
        return CREATE_CONTINUE;
    }
    if (point == 1) {
        const Point3 current = snap(vpt, m);
        if (shape == LightShape::RECTANGLE) {
            // The node sits at the middle of the drag: from (0, 0) to (10, 4) it moves to (5, 2),
            // with width 10 and height 4.
            mat.SetTrans(Point3((start.x + current.x) / 2.f, (start.y + current.y) / 2.f, start.z));
            const float height = std::abs(start.y - current.y);
            const float width = std::abs(start.x - current.x);
            set(LIGHT_HEIGHT, height);
            set(LIGHT_WIDTH, width);
            // A move never ends the creation; a click does, and aborts it when both corners
            // coincide.
            return !click ? CREATE_CONTINUE : width + height > 0.f ? CREATE_STOP : CREATE_ABORT;
        }
        const float radius = Length(current - start);
        set(LIGHT_WIDTH, radius);
        if (shape == LightShape::CYLINDER) {
            set(LIGHT_HEIGHT, 0.001f * radius);
            // The height at the next point is measured from this mouse position.
            screenPoint = m;
            return CREATE_CONTINUE;
        }
        set(LIGHT_HEIGHT, radius);
        return !click ? CREATE_CONTINUE : radius > 0.f ? CREATE_STOP : CREATE_ABORT;
    }
    if (point == 2 && shape == LightShape::CYLINDER) {
        set(LIGHT_HEIGHT, vpt->SnapLength(vpt->GetCPDisp(start, Point3(0.f, 0.f, 1.f), screenPoint, m, TRUE)));
        return click ? CREATE_STOP : CREATE_CONTINUE;
    }
    return CREATE_CONTINUE;
}

} // namespace Tulmar::Vantor
