#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The fractal's create drag: the first point places the centre, the drag to the second sets the node's uniform
/// scale to the dragged radius (the fractal lives in the unit box, so the scale is its size). One instance serves
/// every fractal; 3ds Max creates one object at a time.
class FractalCreateCallback : public CreateMouseCallBack {
public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

private:
    Point3 centre;
};

} // namespace Tulmar::Vantor
