#pragma once

#include "tulmar/core/Types.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar::Detail {

/// Gradient noise over space: a fixed lattice of pseudo-random gradients (the same on every machine and run),
/// smoothly interpolated. The answer lies in [0, 1] with 0.5 at every lattice point.
f32 gradientNoise(const Pos& p);

/// Octaves of gradientNoise, each of twice the frequency and half the weight of the one before; a fractional
/// `levels` weights its last octave by the fraction. The answer lies in [0, 1]; levels below 1 count as 1.
f32 fractalNoise(const Pos& p, f32 levels);

/// Distances from p to the nearest and second nearest feature point of a cellular pattern with one pseudo-random
/// feature point per unit cell.
Vector2 cellDistances(const Pos& p);

} // namespace Tulmar::Detail
