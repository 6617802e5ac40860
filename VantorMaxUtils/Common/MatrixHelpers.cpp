#include "VantorMaxUtils/Common/MatrixHelpers.h"

namespace Tulmar::Vantor {

Matrix3 matrixFromAxes(const Point3& x, const Point3& y, const Point3& z, const Point3& translation) {
    Matrix3 result(x, y, z, translation);
    result.ValidateFlags();
    return result;
}

} // namespace Tulmar::Vantor
