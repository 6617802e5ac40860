#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Lut.h"
#include "tulmar/math/ColorCurve.h"
#include "vantor/post/ImageOperatorsFlag.h"
#include "vantor/post/PostProcessData.h"

namespace Tulmar::Vantor {

class ILogger;

/// The display colour mapping of a render, built once from the post-processing settings and then applied to any
/// number of pixels from many threads. Steps, in order: exposure (a scalar multiplier, then the white-balance and
/// tint multipliers), vignette, tone mapping when it is on (contrast, filmic shadows and highlights, highlight
/// compression, saturation), curves, LUT (blended by its opacity), a clamp at 0 from below, and the display gamma.
class ColorMapping {
public:
    /// A LUT file that cannot be read is reported to `logger` (when given) and left out.
    explicit ColorMapping(const PostProcessData& data, const SharedPtr<ILogger>& logger = nullptr);

    /// The exposure factor: 2 to the exposure value, or the photographic exposure relative to ISO 100, f/8, 1/100 s.
    f32 getScalarMultiplier() const { return mScalarMultiplier; }
    /// Maps the white balance's black-body colour to white, its green scaled by the green-magenta tint, with unit
    /// luminance.
    const Rgb& getWhiteBalanceMultiplier() const { return mWhiteBalance; }
    const Rgb& getTintMultiplier() const { return mTint; }
    /// The scalar multiplier times the two colour multipliers, component by component.
    Rgb getOverallMultiplier() const;

    bool hasLut() const { return mLut.has_value(); }
    bool hasCurves() const { return mCurvesEnabled; }

    /// The mapped colour of `input` at `position` in the display window (for the vignette). SKIP_CURVES in `flags`
    /// leaves out the curves step, SKIP_DISPLAY_GAMMA the display gamma. The fourth lane is kept.
    Rgb map(const Rgb& input, const Pixel& position, ImageOperatorsFlags flags = {}) const;

    // The single steps, for callers that compose their own.
    Rgb toneMap(const Rgb& input) const;
    Rgb applyCurves(const Rgb& input) const;
    Rgb applyLut(const Rgb& input) const;
    /// Raises each colour component (at least 0) to 1 / display gamma.
    Rgb applyDisplayGamma(const Rgb& input) const;
    f32 vignetteFactor(const Pixel& position) const;

private:
    PostProcessData mData;
    f32 mScalarMultiplier = 1.f;
    Rgb mWhiteBalance = Rgb(1.f, 1.f, 1.f);
    Rgb mTint = Rgb(1.f, 1.f, 1.f);
    bool mCurvesEnabled = false;
    f32 mInverseGamma = 1.f;
    ColorCurve mCurves;
    Optional<Lut> mLut;
};

/// CIE 1931 XYZ (in r, g, b) to linear sRGB; the fourth lane is 0.
Rgb xyzToLinearRgb(const Rgb& xyz);
/// Red, green and blue to hue (degrees), saturation and value in r, g and b; the fourth lane is 0.
Rgb rgbToHsv(Rgb color);
/// The inverse of rgbToHsv; the fourth lane is 0.
Rgb hsvToRgb(const Rgb& hsv);

} // namespace Tulmar::Vantor
