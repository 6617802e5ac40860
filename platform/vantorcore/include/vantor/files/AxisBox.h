#pragma once

#include "tulmar/math/Vector3.h"

#include <limits>

namespace Tulmar::Vantor {

/// An axis-aligned box; the empty box has its minimum at +infinity and its maximum at -infinity.
struct AxisBox {
    Pos min{std::numeric_limits<f32>::infinity()};
    Pos max{-std::numeric_limits<f32>::infinity()};

    bool isEmpty() const { return max.x < min.x || max.y < min.y || max.z < min.z; }
    void include(const Pos& point) {
        min = Tulmar::min(min, point);
        max = Tulmar::max(max, point);
    }
    friend bool operator==(const AxisBox& a, const AxisBox& b) = default;
};

} // namespace Tulmar::Vantor
