#pragma once

// Procedural patterns of the standard maps.

#include "maxsdk/Point.h"

namespace MaxStandIn {

/// Gradient noise in [-1, 1]; 0 at every integer lattice point.
float gradientNoise(const Point3& p);
/// Octaves of gradient noise: `levels` octaves (a fractional last octave weighs in by its fraction),
/// each at twice the frequency and half the weight, summed as they are (fractal) or as magnitudes
/// (turbulence). The result is in [-1, 1] (fractal) or [0, 1] (turbulence).
float fractalNoise(const Point3& p, float levels, bool turbulence);
/// The distance from p to the nearest of one feature point per unit cell, each placed at random
/// within its cell (by a hash of the cell) and pulled towards the centre by (1 − spread).
float cellDistance(const Point3& p, float spread);

} // namespace MaxStandIn
