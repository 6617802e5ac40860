#pragma once

// Rotation and scale values that transform controllers work with.

#include "maxsdk/Matrix3.h"

/// A rotation as a unit quaternion.
class Quat {
public:
    float x = 0, y = 0, z = 0, w = 1;
    Quat() = default;
    Quat(const float qx, const float qy, const float qz, const float qw)
        : x(qx)
        , y(qy)
        , z(qz)
        , w(qw) {}
    /// The rotation part of `m` (its axes normalised first).
    explicit Quat(const Matrix3& m);
    void Identity() { *this = Quat(); }
    bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && (w == 1 || w == -1); }
    /// The rotation as a matrix without translation.
    void MakeMatrix(Matrix3& m) const;
    friend bool operator==(const Quat& a, const Quat& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

/// A scale along axes rotated by `q`.
class ScaleValue {
public:
    Point3 s{1.f, 1.f, 1.f};
    Quat q;
    ScaleValue() = default;
    explicit ScaleValue(const Point3& scale)
        : s(scale) {}
    ScaleValue(const Point3& scale, const Quat& axes)
        : s(scale)
        , q(axes) {}
};

/// Euler angles (radians, applied x, then y, then z) of the rotation part of `m`.
Point3 MatrixToEuler(const Matrix3& m);
/// The rotation RotateX(a.x) * RotateY(a.y) * RotateZ(a.z).
Matrix3 EulerToMatrix(const Point3& angles);
