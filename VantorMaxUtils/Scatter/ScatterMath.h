#pragma once

#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tulmar/math/AffineTm.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The 3ds Max matrix (axis rows, translation row) as the core's transform.
inline AffineTm toAffineTm(const Matrix3& m) {
    return AffineTm::fromAxes(toDir(m.GetRow(0)), toDir(m.GetRow(1)), toDir(m.GetRow(2)), toPos(m.GetTrans()));
}

} // namespace Tulmar::Vantor
