#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// A matrix with the rows x, y, z and the translation row, its flags brought up to date.
Matrix3 matrixFromAxes(const Point3& x, const Point3& y, const Point3& z, const Point3& translation);

} // namespace Tulmar::Vantor
