#pragma once

#include "maxsdk/Point.h"

#include <stdexcept>

/// An affine transform as four rows of three floats (three axes and the translation) acting on row
/// vectors: p * M = p.x * row0 + p.y * row1 + p.z * row2 + row3. A product A * B applies A first.
class Matrix3 {
public:
    /// Identity.
    Matrix3() { IdentityMatrix(); }
    /// Rows x, y, z and the translation.
    Matrix3(const Point3& x, const Point3& y, const Point3& z, const Point3& t)
        : mRows{x, y, z, t} {}

    void IdentityMatrix() {
        mRows[0] = {1.f, 0.f, 0.f};
        mRows[1] = {0.f, 1.f, 0.f};
        mRows[2] = {0.f, 0.f, 1.f};
        mRows[3] = {0.f, 0.f, 0.f};
    }
    bool IsIdentity() const { return *this == Matrix3(); }

    Point3& operator[](const int row) { return mRows[row]; }
    const Point3& operator[](const int row) const { return mRows[row]; }
    Point3 GetRow(const int row) const { return mRows[row]; }
    void SetRow(const int row, const Point3& p) { mRows[row] = p; }
    /// Column c of the 3×4 matrix as four values: the rows' c-th components.
    Point4 GetColumn(const int c) const { return {mRows[0][c], mRows[1][c], mRows[2][c], mRows[3][c]}; }
    /// The c-th components of the three axis rows.
    Point3 GetColumn3(const int c) const { return {mRows[0][c], mRows[1][c], mRows[2][c]}; }
    Point3 GetTrans() const { return mRows[3]; }
    void SetTrans(const Point3& t) { mRows[3] = t; }
    void NoTrans() { mRows[3] = {0.f, 0.f, 0.f}; }

    /// Moves the origin by t expressed in the matrix's own axes (applied before the matrix).
    void PreTranslate(const Point3& t) { mRows[3] += VectorTransform(t); }
    /// Moves by t after the matrix.
    void Translate(const Point3& t) { mRows[3] += t; }
    /// Scales after the matrix (translation included when `trans`).
    void Scale(const Point3& s, const bool trans = false);
    /// Sets the lengths of the three axes to s, keeping their directions.
    void SetScale(const Point3& s);
    /// Makes the three axes unit length.
    void NoScale();
    /// Makes the axes orthogonal (Gram-Schmidt from the x axis), keeping their lengths.
    void Orthogonalize();
    /// True when the axes form a left-handed (mirrored) frame.
    bool Parity() const { return Determinant() < 0.f; }
    float Determinant() const;

    Point3 PointTransform(const Point3& p) const { return VectorTransform(p) + mRows[3]; }
    Point3 VectorTransform(const Point3& v) const { return mRows[0] * v.x + mRows[1] * v.y + mRows[2] * v.z; }

    Matrix3 operator*(const Matrix3& m) const;
    Matrix3& operator*=(const Matrix3& m) { return *this = *this * m; }
    friend bool operator==(const Matrix3& a, const Matrix3& b) {
        return a.mRows[0] == b.mRows[0] && a.mRows[1] == b.mRows[1] && a.mRows[2] == b.mRows[2] &&
               a.mRows[3] == b.mRows[3];
    }

    /// Raises std::domain_error on a singular matrix.
    Matrix3 Inverse() const;
    void Invert() { *this = Inverse(); }

    /// Validity flags kept with the matrix; stored but not interpreted.
    DWORD GetIdentFlags() const { return mFlags; }
    void SetIdentFlags(const DWORD flags) { mFlags = flags; }
    void ValidateFlags() { mFlags = IsIdentity() ? 0x7u : 0u; }

private:
    Point3 mRows[4];
    DWORD mFlags = 0x7;
};

inline Point3 operator*(const Point3& p, const Matrix3& m) {
    return m.PointTransform(p);
}
inline Point3 VectorTransform(const Matrix3& m, const Point3& v) {
    return m.VectorTransform(v);
}
inline Matrix3 Inverse(const Matrix3& m) {
    return m.Inverse();
}
Matrix3 TransMatrix(const Point3& t);
Matrix3 ScaleMatrix(const Point3& s);
Matrix3 RotateXMatrix(float angle);
Matrix3 RotateYMatrix(float angle);
Matrix3 RotateZMatrix(float angle);

/// Axis-aligned box; empty until a point is added.
class Box3 {
public:
    Point3 pmin{1e30f, 1e30f, 1e30f};
    Point3 pmax{-1e30f, -1e30f, -1e30f};

    Box3() = default;
    Box3(const Point3& a, const Point3& b)
        : pmin(a)
        , pmax(b) {}
    void Init() { *this = Box3(); }
    bool IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }
    /// Corner i: bit 0 selects max x, bit 1 max y, bit 2 max z.
    Point3 operator[](int i) const;
    bool Contains(const Point3& p) const;
    /// The box of the eight transformed corners.
    Box3 operator*(const Matrix3& m) const;
};

struct Ray {
    Point3 p;
    Point3 dir;
};
