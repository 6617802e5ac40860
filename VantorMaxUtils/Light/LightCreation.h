#pragma once

#include "VantorMaxUtils/Light/LightParams.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The creation by mouse of a light of one shape: a sphere or disk is sized by one drag from its centre, a rectangle
/// by one drag from corner to corner, a cylinder by a drag for the radius and a vertical move for the height. One
/// instance per shape, bound to the light being created each time the light asks for it; it never makes a target.
class LightCreateCallback : public CreateMouseCallBack {
public:
    explicit LightCreateCallback(const LightShape shape)
        : shape(shape) {}

    void bind(ReferenceTarget* light) { this->light = light; }
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

private:
    void set(ParamID id, float value);

    LightShape shape;
    ReferenceTarget* light = nullptr;
    Point3 start;
    IPoint2 screenPoint;
};

} // namespace Tulmar::Vantor
