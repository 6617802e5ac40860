#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"
#include "tulmar/math/Vector3.h"

#include <ostream>

namespace Tulmar {

/// An affine transform as three rows of four floats: row i holds the i-th output coordinate's
/// weights of x, y, z and its translation, so a point p maps to (row_i · (p, 1)) and a
/// direction to (row_i · (d, 0)). Column j (j < 3) is the image of the j-th axis.
class AffineTm {
public:
    /// The identity.
    constexpr AffineTm() = default;
    /// Twelve values, row by row.
    constexpr AffineTm(const f32 m00, const f32 m01, const f32 m02, const f32 m03, const f32 m10, const f32 m11,
                       const f32 m12, const f32 m13, const f32 m20, const f32 m21, const f32 m22, const f32 m23)
        : mRows{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}} {}

    static constexpr AffineTm identity() { return {}; }
    /// The transform whose axes (images of x, y, z) and origin are the given ones.
    static constexpr AffineTm fromAxes(const Dir& x, const Dir& y, const Dir& z, const Pos& origin) {
        return {x.x, y.x, z.x, origin.x, x.y, y.y, z.y, origin.y, x.z, y.z, z.z, origin.z};
    }
    static constexpr AffineTm translation(const Dir& offset) {
        return {1, 0, 0, offset.x, 0, 1, 0, offset.y, 0, 0, 1, offset.z};
    }
    static constexpr AffineTm scaling(const Dir& factors) {
        return {factors.x, 0, 0, 0, 0, factors.y, 0, 0, 0, 0, factors.z, 0};
    }
    /// Right-handed rotation by `angle` radians about the x, y or z axis.
    static AffineTm rotationX(f32 angle);
    static AffineTm rotationY(f32 angle);
    static AffineTm rotationZ(f32 angle);

    constexpr f32& operator()(const i32 row, const i32 column) { return mRows[row][column]; }
    constexpr f32 operator()(const i32 row, const i32 column) const { return mRows[row][column]; }

    /// The image of axis 0, 1 or 2.
    constexpr Dir axis(const i32 index) const { return {mRows[0][index], mRows[1][index], mRows[2][index]}; }
    constexpr void setAxis(const i32 index, const Dir& value) {
        mRows[0][index] = value.x, mRows[1][index] = value.y, mRows[2][index] = value.z;
    }
    constexpr Pos translationPart() const { return {mRows[0][3], mRows[1][3], mRows[2][3]}; }
    constexpr void setTranslation(const Pos& value) {
        mRows[0][3] = value.x, mRows[1][3] = value.y, mRows[2][3] = value.z;
    }

    constexpr Pos transform(const Pos& p) const {
        return {row(0, p) + mRows[0][3], row(1, p) + mRows[1][3], row(2, p) + mRows[2][3]};
    }
    /// Directions ignore the translation.
    constexpr Dir transform(const Dir& d) const { return {row(0, d), row(1, d), row(2, d)}; }

    /// Determinant of the 3 × 3 part.
    f64 determinant() const;
    /// True when the transform can be inverted: finite values and a non-zero determinant
    /// (a zero scale on any axis makes it irregular).
    bool isRegular() const;
    /// The inverse, or nothing for an irregular transform.
    Optional<AffineTm> inverse() const;

    /// Composition: (a * b) applies b first, then a.
    friend AffineTm operator*(const AffineTm& a, const AffineTm& b);
    AffineTm& operator*=(const AffineTm& other) { return *this = *this * other; }

    friend constexpr bool operator==(const AffineTm& a, const AffineTm& b) = default;
    friend std::ostream& operator<<(std::ostream& stream, const AffineTm& tm);

private:
    template <typename Tag> constexpr f32 row(const i32 i, const Vector3<Tag>& v) const {
        return mRows[i][0] * v.x + mRows[i][1] * v.y + mRows[i][2] * v.z;
    }

    f32 mRows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

inline bool isRegular(const AffineTm& tm) {
    return tm.isRegular();
}

} // namespace Tulmar
