/*
 * Gives the UVW derivatives and bump axes that go with mapping by the object's box.
 */
#include "VantorMaxShared/maps/contexts/MediumShadeContext.h"

namespace Tulmar::Vantor {

Point3 MediumShadeContext::DUVW(int) {
    const AxisBox box = mPoint->objectBox();
    // The added 2e-6 keeps a flat axis from dividing by zero: a footprint of 0.01 gives 5000
    // there, and about 0.005 on an axis of size 2.
    const Dir size = offset(box.min, box.max) + Dir(2e-6f);
    const f32 footprint = mPoint->footprint();
    return Point3(footprint / size.x, footprint / size.y, footprint / size.z);
}

int MediumShadeContext::BumpBasisVectors(Point3 dP[2], int, int) {
    dP[0] = Point3(1.f, 0.f, 0.f);
    dP[1] = Point3(0.f, 1.f, 0.f);
    return 0;
}

} // namespace Tulmar::Vantor
