#include "maxsdk/ControlValues.h"

#include <algorithm>
#include <cmath>

namespace {

/// The rotation part of `m` with unit axes.
Matrix3 rotationOf(const Matrix3& m) {
    Matrix3 r = m;
    r.NoTrans();
    r.NoScale();
    return r;
}

} // namespace

Quat::Quat(const Matrix3& m) {
    // For row vectors the matrix is the transpose of the column-vector rotation R: R[i][j] = r[j][i].
    const Matrix3 r = rotationOf(m);
    const auto R = [&r](const int i, const int j) { return r[j][i]; };
    const float trace = R(0, 0) + R(1, 1) + R(2, 2);
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        w = 0.25f * s;
        x = (R(2, 1) - R(1, 2)) / s;
        y = (R(0, 2) - R(2, 0)) / s;
        z = (R(1, 0) - R(0, 1)) / s;
    } else if (R(0, 0) > R(1, 1) && R(0, 0) > R(2, 2)) {
        const float s = std::sqrt(1.f + R(0, 0) - R(1, 1) - R(2, 2)) * 2.f;
        w = (R(2, 1) - R(1, 2)) / s;
        x = 0.25f * s;
        y = (R(0, 1) + R(1, 0)) / s;
        z = (R(0, 2) + R(2, 0)) / s;
    } else if (R(1, 1) > R(2, 2)) {
        const float s = std::sqrt(1.f + R(1, 1) - R(0, 0) - R(2, 2)) * 2.f;
        w = (R(0, 2) - R(2, 0)) / s;
        x = (R(0, 1) + R(1, 0)) / s;
        y = 0.25f * s;
        z = (R(1, 2) + R(2, 1)) / s;
    } else {
        const float s = std::sqrt(1.f + R(2, 2) - R(0, 0) - R(1, 1)) * 2.f;
        w = (R(1, 0) - R(0, 1)) / s;
        x = (R(0, 2) + R(2, 0)) / s;
        y = (R(1, 2) + R(2, 1)) / s;
        z = 0.25f * s;
    }
}

void Quat::MakeMatrix(Matrix3& m) const {
    const float R[3][3] = {
        {1.f - 2.f * (y * y + z * z), 2.f * (x * y - z * w), 2.f * (x * z + y * w)},
        {2.f * (x * y + z * w), 1.f - 2.f * (x * x + z * z), 2.f * (y * z - x * w)},
        {2.f * (x * z - y * w), 2.f * (y * z + x * w), 1.f - 2.f * (x * x + y * y)},
    };
    m.IdentityMatrix();
    for (int row = 0; row < 3; ++row) {
        m.SetRow(row, Point3(R[0][row], R[1][row], R[2][row]));
    }
}

Point3 MatrixToEuler(const Matrix3& m) {
    // m = RotateX(a) * RotateY(b) * RotateZ(c): row 0 is (cb cc, cb sc, -sb), and the z components
    // of rows 1 and 2 are sa cb and ca cb.
    const Matrix3 r = rotationOf(m);
    const float sb = std::clamp(-r[0][2], -1.f, 1.f);
    const float b = std::asin(sb);
    if (std::abs(sb) > 0.99999f) {
        // Gimbal lock: only a + c (or a - c) is defined; put it all in a.
        return Point3(std::atan2(-r[2][1], r[1][1]), b, 0.f);
    }
    return Point3(std::atan2(r[1][2], r[2][2]), b, std::atan2(r[0][1], r[0][0]));
}

Matrix3 EulerToMatrix(const Point3& angles) {
    return RotateXMatrix(angles.x) * RotateYMatrix(angles.y) * RotateZMatrix(angles.z);
}
