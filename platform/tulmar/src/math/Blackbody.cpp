#include "tulmar/math/Blackbody.h"

#include <cmath>

namespace Tulmar {

namespace {

/// A Gaussian lobe with different widths left and right of its centre.
f64 lobe(const f64 lambda, const f64 mu, const f64 sigmaLeft, const f64 sigmaRight) {
    const f64 t = (lambda - mu) / (lambda < mu ? sigmaLeft : sigmaRight);
    return std::exp(-0.5 * t * t);
}

// The CIE 1931 2° colour matching functions as sums of piecewise Gaussians (a published
// multi-lobe fit, within a few percent of the tabulated functions).
f64 matchX(const f64 l) {
    return 1.056 * lobe(l, 599.8, 37.9, 31.0) + 0.362 * lobe(l, 442.0, 16.0, 26.7) - 0.065 * lobe(l, 501.1, 20.4, 26.2);
}
f64 matchY(const f64 l) {
    return 0.821 * lobe(l, 568.8, 46.9, 40.5) + 0.286 * lobe(l, 530.9, 16.3, 31.1);
}
f64 matchZ(const f64 l) {
    return 1.217 * lobe(l, 437.0, 11.8, 36.0) + 0.681 * lobe(l, 459.0, 26.0, 13.8);
}

constexpr f64 LAMBDA_MIN = 360.0;
constexpr f64 LAMBDA_MAX = 830.0;
/// Second radiation constant h·c/k in nm·K.
constexpr f64 C2 = 1.438776877e7;

} // namespace

Rgb blackbodyColor(const f32 kelvin) {
    if (!(kelvin > 0.f) || !std::isfinite(kelvin)) {
        return Rgb();
    }
    // Planck's law up to a constant factor. Every wavelength's radiance is divided by the
    // exponential of the longest one, so that cold bodies do not underflow to 0 / 0.
    const f64 offset = C2 / (LAMBDA_MAX * f64(kelvin));
    f64 x = 0.0, y = 0.0, z = 0.0;
    for (f64 l = LAMBDA_MIN; l <= LAMBDA_MAX; l += 1.0) {
        const f64 a = C2 / (l * f64(kelvin)) - offset;
        const f64 radiance = std::pow(l / LAMBDA_MAX, -5.0) / (std::exp(a) - std::exp(-offset));
        x += radiance * matchX(l);
        y += radiance * matchY(l);
        z += radiance * matchZ(l);
    }
    return {f32(x / y), 1.f, f32(z / y)};
}

} // namespace Tulmar
