#include "VantorMaxUtils/Common/MatrixHelpers.h"

namespace Tulmar::Vantor {

Matrix3 matrixFromAxes(const Point3& x, const Point3& y, const Point3& z, const Point3& translation) {
    Matrix3 result(x, y, z, translation);
    result.ValidateFlags();
    return result;
}

Box3 transformBox(const Box3& box, const Matrix3& tm) {
    Box3 result;
    for (int i = 0; i < 8; ++i) {
        result += box[i] * tm;
    }
    return result;
}

} // namespace Tulmar::Vantor
