/*
 * Holds a light's candela table and answers how strongly it shines in a given direction. The table
 * check states the rules that the lookup relies on, and the filling constructor asserts them. A
 * lookup turns the direction into a vertical and a horizontal angle, folds the horizontal one into
 * the part of the circle the table covers, and blends the neighbouring entries.
 */
#include "vantor/files/IesLight.h"

#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupRegistration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor::Io {

namespace {

/// The group type is registered here as well as by the libraries that use profiles, so that a profile can be
/// made before any of them started; an identical second registration is accepted.
IesLight::IesLightData registeredData() {
    // A function-local static, so the registration runs once and is done before the first data
    // object is built.
    static const bool registered = DataObjects::registerNativeGroup<IesLight::IesLightData>();
    (void)registered;
    return IesLight::IesLightData();
}

// Equal neighbours fail as well, since a repeated angle would make the bracket divide by zero.
bool strictlyAscending(const Stack<f32>& values) {
    return std::adjacent_find(values.begin(), values.end(), std::greater_equal<f32>()) == values.end();
}

/// Where `angle` falls in the ascending `angles`: the lower index and the weight of the next one. Nothing when
/// the angle lies outside the range.
struct Bracket {
    i32 index = 0;
    f32 weight = 0.f;
};
Optional<Bracket> bracket(const Stack<f32>& angles, const f32 angle) {
    if (angle < angles[0] || angle > angles.back()) {
        return NONE;
    }
    if (angles.size() == 1) {
        return Bracket{};
    }
    // Capping at the last index keeps a next entry available at the top end. For angles 0, 90 and
    // 180, an angle of 45 gives index 0 and weight 0.5, while 180 gives index 1 and weight 1.
    const i32 upper = i32(std::upper_bound(angles.begin(), angles.end(), angle) - angles.begin());
    const i32 index = std::min(upper, angles.size() - 1) - 1;
    return Bracket{index, (angle - angles[index]) / (angles[index + 1] - angles[index])};
}

f32 toDegrees(const f32 radians) {
    return radians * (180.f / std::numbers::pi_v<f32>);
}

} // namespace

// Leaves the tables empty; value() then answers 0 for every direction.
IesLight::IesLight()
    : mData(registeredData()) {}

IesLight::IesLight(Stack<f32> verticalAngles, Stack<f32> horizontalAngles, Stack<f32> candela)
    : mData(registeredData())
    , mVertical(std::move(verticalAngles))
    , mHorizontal(std::move(horizontalAngles))
    , mCandela(std::move(candela)) {
    TULMAR_ASSERT(!checkTable(mVertical, mHorizontal, mCandela));
    mMaxValue = *std::max_element(mCandela.begin(), mCandela.end());
}

Optional<String> IesLight::checkTable(const Stack<f32>& verticalAngles, const Stack<f32>& horizontalAngles,
                                      const Stack<f32>& candela) {
    if (verticalAngles.empty() || horizontalAngles.empty()) {
        return String(u"The profile has no angles.");
    }
    // Together with the test above, this ensures at least one candela value, which the constructor
    // needs to take the maximum.
    if (i64(candela.size()) != i64(verticalAngles.size()) * horizontalAngles.size()) {
        return String(u"The number of candela values does not match the angles.");
    }
    if (!strictlyAscending(verticalAngles) || !strictlyAscending(horizontalAngles)) {
        return String(u"The angles are not in ascending order.");
    }
    if (verticalAngles[0] < 0.f || verticalAngles.back() > 180.f) {
        return String(u"The vertical angles leave the range 0 to 180 degrees.");
    }
    const f32 lastHorizontal = horizontalAngles.back();
    if (horizontalAngles[0] != 0.f ||
        (lastHorizontal != 0.f && lastHorizontal != 90.f && lastHorizontal != 180.f && lastHorizontal != 360.f)) {
        return String(u"The horizontal angles must run from 0 to 0, 90, 180 or 360 degrees.");
    }
    if (std::any_of(candela.begin(), candela.end(), [](const f32 v) { return !std::isfinite(v) || v < 0.f; })) {
        return String(u"A candela value is negative or not a number.");
    }
    return NONE;
}

// Mirrors an angle from 0 to 360 into a table that covers only a half or a quarter of the circle.
// With a table ending at 90, 200 becomes 160 and then 20; with one ending at 180, it stops at 160.
// A table ending at 360 leaves the angle as it is.
f32 IesLight::foldHorizontal(f32 degrees) const {
    const f32 last = mHorizontal.back();
    if (last < 360.f && degrees > 180.f) {
        degrees = 360.f - degrees;
    }
    if (last == 90.f && degrees > 90.f) {
        degrees = 180.f - degrees;
    }
    return degrees;
}

f32 IesLight::value(const Dir& direction) const {
    const f32 len = length(direction);
    // Written as a negated comparison so that a NaN length is turned away along with zero.
    if (mVertical.empty() || !(len > 0.f)) {
        return 0.f;
    }
    // The vertical angle is measured from straight down: -z gives 0 degrees and +z gives 180. The
    // clamp keeps a rounding error from pushing the ratio past 1, where acos gives NaN.
    const f32 vertical = toDegrees(std::acos(std::clamp(-direction.z / len, -1.f, 1.f)));
    const Optional<Bracket> v = bracket(mVertical, vertical);
    if (!v) {
        return 0.f;
    }
    const auto alongVertical = [&](const i32 row) {
        const f32 low = tableValue(row, v->index);
        // The next entry is read only when it has weight, because a table with one vertical angle
        // has none.
        return v->weight > 0.f ? low + (tableValue(row, v->index + 1) - low) * v->weight : low;
    };
    // A single horizontal angle means the light is the same all the way round, so the direction's
    // azimuth is not needed.
    if (mHorizontal.size() == 1) {
        return alongVertical(0);
    }
    f32 horizontal = toDegrees(std::atan2(direction.y, direction.x));
    // atan2 answers from -180 to 180 degrees, while folding expects 0 to 360: -90 becomes 270.
    if (horizontal < 0.f) {
        horizontal += 360.f;
    }
    // Folding keeps the angle within the table, so the bracket always exists.
    const Bracket h = *bracket(mHorizontal, std::clamp(foldHorizontal(horizontal), 0.f, mHorizontal.back()));
    // Blends two rows, each already interpolated along the vertical angle: 100 and 200 with a
    // weight of 0.25 give 125.
    const f32 low = alongVertical(h.index);
    return h.weight > 0.f ? low + (alongVertical(h.index + 1) - low) * h.weight : low;
}

} // namespace Tulmar::Vantor::Io
