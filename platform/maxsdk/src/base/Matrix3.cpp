/*
 * Implements affine transforms and axis-aligned boxes for row vectors. Rows 0 to 2 hold the axes
 * and row 3 the translation, so `a * b` applies a first and then b. The inverse is built from the
 * same row transforms, and a box is transformed by sending its corners through the matrix.
 */
#include "maxsdk/Matrix3.h"

#include <algorithm>
#include <cmath>

// Scales the columns, so the scaling acts after this matrix; with `trans` the translation row is
// scaled too.
void Matrix3::Scale(const Point3& s, const bool trans) {
    for (int r = 0; r < (trans ? 4 : 3); ++r) {
        mRows[r] = mRows[r] * s;
    }
}

// Rows are brought to unit length first, so `s` replaces the old axis lengths instead of
// multiplying them.
void Matrix3::SetScale(const Point3& s) {
    NoScale();
    for (int r = 0; r < 3; ++r) {
        mRows[r] = mRows[r] * s[r];
    }
}

void Matrix3::NoScale() {
    for (int r = 0; r < 3; ++r) {
        mRows[r] = mRows[r].Normalize();
    }
}

// Gram-Schmidt: x keeps its direction, y loses its part along x, and z its parts along both. The
// lengths are taken beforehand because normalizing discards them.
void Matrix3::Orthogonalize() {
    const float lengths[3] = {mRows[0].Length(), mRows[1].Length(), mRows[2].Length()};
    Point3 x = mRows[0].Normalize();
    Point3 y = (mRows[1] - x * (mRows[1] % x)).Normalize();
    Point3 z = (mRows[2] - x * (mRows[2] % x) - y * (mRows[2] % y)).Normalize();
    mRows[0] = x * lengths[0];
    mRows[1] = y * lengths[1];
    mRows[2] = z * lengths[2];
}

float Matrix3::Determinant() const {
    return mRows[0] % (mRows[1] ^ mRows[2]);
}

Matrix3 Matrix3::operator*(const Matrix3& m) const {
    Matrix3 out;
    for (int r = 0; r < 3; ++r) {
        out.mRows[r] = m.VectorTransform(mRows[r]);
    }
    // The translation goes through as a point, so that m's own translation is added; the axes
    // above must not pick it up.
    out.mRows[3] = m.PointTransform(mRows[3]);
    out.mFlags = 0;
    return out;
}

Matrix3 Matrix3::Inverse() const {
    const float det = Determinant();
    if (det == 0.f || !std::isfinite(det)) {
        throw std::domain_error("Matrix3::Inverse: singular matrix");
    }
    // The inverse of the 3×3 part is the adjugate over the determinant; for row vectors its
    // rows are the cross products of the columns' complements.
    const Point3& a = mRows[0];
    const Point3& b = mRows[1];
    const Point3& c = mRows[2];
    // For a scale of (2, 4, 5) the determinant is 40 and ca is (20, 0, 0) / 40, which gives 0.5
    // for x.
    const Point3 ca = (b ^ c) / det;
    const Point3 cb = (c ^ a) / det;
    const Point3 cc = (a ^ b) / det;
    Matrix3 out(Point3(ca.x, cb.x, cc.x), Point3(ca.y, cb.y, cc.y), Point3(ca.z, cb.z, cc.z), Point3());
    // From q = p * R + t follows p = q * R⁻¹ - t * R⁻¹, so the old translation is turned by the
    // new axes and negated.
    out.mRows[3] = -out.VectorTransform(mRows[3]);
    out.mFlags = 0;
    return out;
}

Matrix3 TransMatrix(const Point3& t) {
    Matrix3 m;
    m.SetTrans(t);
    return m;
}

Matrix3 ScaleMatrix(const Point3& s) {
    return Matrix3(Point3(s.x, 0.f, 0.f), Point3(0.f, s.y, 0.f), Point3(0.f, 0.f, s.z), Point3());
}

Matrix3 RotateXMatrix(const float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(1.f, 0.f, 0.f), Point3(0.f, c, s), Point3(0.f, -s, c), Point3());
}

Matrix3 RotateYMatrix(const float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(c, 0.f, -s), Point3(0.f, 1.f, 0.f), Point3(s, 0.f, c), Point3());
}

Matrix3 RotateZMatrix(const float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(c, s, 0.f), Point3(-s, c, 0.f), Point3(0.f, 0.f, 1.f), Point3());
}

Box3& Box3::operator+=(const Point3& p) {
    pmin = {std::min(pmin.x, p.x), std::min(pmin.y, p.y), std::min(pmin.z, p.z)};
    pmax = {std::max(pmax.x, p.x), std::max(pmax.y, p.y), std::max(pmax.z, p.z)};
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    if (!b.IsEmpty()) {
        *this += b.pmin;
        *this += b.pmax;
    }
    return *this;
}

// Bits 0, 1 and 2 of `i` pick the maximum of x, y and z: corner 5 is (max x, min y, max z).
Point3 Box3::operator[](const int i) const {
    return {(i & 1) ? pmax.x : pmin.x, (i & 2) ? pmax.y : pmin.y, (i & 4) ? pmax.z : pmin.z};
}

bool Box3::Contains(const Point3& p) const {
    return !IsEmpty() && p.x >= pmin.x && p.x <= pmax.x && p.y >= pmin.y && p.y <= pmax.y && p.z >= pmin.z &&
           p.z <= pmax.z;
}

// The result encloses all eight moved corners, so under a rotation it can be larger than the
// turned box.
Box3 Box3::operator*(const Matrix3& m) const {
    Box3 out;
    if (!IsEmpty()) {
        for (int i = 0; i < 8; ++i) {
            out += m.PointTransform((*this)[i]);
        }
    }
    return out;
}
