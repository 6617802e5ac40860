#include "tulmar/math/AffineTm.h"

#include <cmath>

namespace Tulmar {

namespace {

/// Rotation about axis `axis` by `angle`: the two other axes turn in their plane.
AffineTm rotation(const i32 axis, const f32 angle) {
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const i32 u = (axis + 1) % 3;
    const i32 v = (axis + 2) % 3;
    AffineTm tm;
    tm(u, u) = c;
    tm(u, v) = -s;
    tm(v, u) = s;
    tm(v, v) = c;
    return tm;
}

} // namespace

AffineTm AffineTm::rotationX(const f32 angle) {
    return rotation(0, angle);
}
AffineTm AffineTm::rotationY(const f32 angle) {
    return rotation(1, angle);
}
AffineTm AffineTm::rotationZ(const f32 angle) {
    return rotation(2, angle);
}

f64 AffineTm::determinant() const {
    // Double precision: a small but valid scale (1e-15 per axis) must not underflow to zero.
    const auto m = [this](const i32 r, const i32 c) { return f64(mRows[r][c]); };
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

bool AffineTm::isRegular() const {
    for (const auto& row : mRows) {
        for (const f32 value : row) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
    }
    return determinant() != 0.0;
}

Optional<AffineTm> AffineTm::inverse() const {
    if (!isRegular()) {
        return NONE;
    }
    const auto m = [this](const i32 r, const i32 c) { return f64(mRows[r][c]); };
    const f64 invDet = 1.0 / determinant();
    f64 inv[3][3];
    // The adjugate (transposed cofactors) over the determinant.
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 3; ++c) {
            const i32 r1 = (c + 1) % 3, r2 = (c + 2) % 3;
            const i32 c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1)) * invDet;
        }
    }
    AffineTm result;
    for (i32 r = 0; r < 3; ++r) {
        f64 t = 0.0;
        for (i32 c = 0; c < 3; ++c) {
            result.mRows[r][c] = f32(inv[r][c]);
            t -= inv[r][c] * m(c, 3);
        }
        result.mRows[r][3] = f32(t);
    }
    return result;
}

AffineTm operator*(const AffineTm& a, const AffineTm& b) {
    AffineTm result;
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 4; ++c) {
            f32 sum = c == 3 ? a.mRows[r][3] : 0.f;
            for (i32 k = 0; k < 3; ++k) {
                sum += a.mRows[r][k] * b.mRows[k][c];
            }
            result.mRows[r][c] = sum;
        }
    }
    return result;
}

std::ostream& operator<<(std::ostream& stream, const AffineTm& tm) {
    stream << '[';
    for (i32 r = 0; r < 3; ++r) {
        stream << (r ? "; " : "") << tm(r, 0) << ", " << tm(r, 1) << ", " << tm(r, 2) << ", " << tm(r, 3);
    }
    return stream << ']';
}

} // namespace Tulmar
