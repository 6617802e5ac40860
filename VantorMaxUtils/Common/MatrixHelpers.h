#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// A matrix with the rows x, y, z and the translation row, its flags brought up to date.
Matrix3 matrixFromAxes(const Point3& x, const Point3& y, const Point3& z, const Point3& translation);

/// The box around the eight corners of `box` transformed by `tm`.
Box3 transformBox(const Box3& box, const Matrix3& tm);

} // namespace Tulmar::Vantor
