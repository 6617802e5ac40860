#pragma once

#include "tulmar/core/String.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/CameraData.h"

namespace Tulmar::Vantor {

class ISettings;

/// The bloom and glare part of the post-processing settings.
struct BloomGlareParams {
    bool enabled = false;
    f32 bloomIntensity = 0.1f;
    f32 glareIntensity = 0.1f;
    /// Light above this value (per channel) spreads; the rest stays where it is.
    f32 threshold = 1.f;
    /// The number of streak lines through a bright pixel; each runs both ways.
    i32 streakCount = 3;
    /// Degrees, counterclockwise from the image's x axis.
    f32 rotation = 0.f;
    /// 0 leaves the streaks one pixel thin; 1 blurs them across by two pixels.
    f32 streakBlur = 0.2f;
    /// How strongly the streaks are tinted with rainbow colours, 0..1.
    f32 colorIntensity = 0.3f;
    /// Moves the rainbow along the streaks, 0..1.
    f32 colorShift = 0.5f;
    /// Reach of the effect in percent of half the larger image side.
    f32 size = 20.f;
    /// The legacy (v5) effect: its reach is the default size's whatever `size` says, and it has no custom aperture.
    bool legacy = false;
    /// The advanced effect's own aperture shapes the glare in place of the streak count and rotation: a polygon
    /// of `apertureSides` blades turned by `apertureRotation` degrees spreads it in spikes across its edges (as
    /// many as it has sides when they are even, twice as many when odd), a round one (no blades) evenly around.
    bool customAperture = false;
    bool apertureBlades = false;
    i32 apertureSides = 6;
    f32 apertureRotation = 0.f;
};

/// One curve of the curves step: its points and how it runs through them.
struct CurveSetting {
    Stack<Vector2> points;
    CurveInterpolation interpolation = CurveInterpolation::CUBIC_SPLINES;
};

/// Every post-processing setting of a render, read once so that the image functions need no settings store.
struct PostProcessData {
    // Exposure.
    /// Photographic exposure (ISO, f-stop, shutter) instead of the exposure value.
    bool photographicExposure = false;
    f32 exposureValue = 0.f;
    f32 iso = 100.f;
    f32 fStop = 8.f;
    /// The denominator of the exposure time: 100 is 1/100 s.
    f32 shutterSpeed = 100.f;
    /// Kelvin; the colour of a black body at this temperature maps to white.
    f32 whiteBalance = 6500.f;
    Rgb colorTint = Rgb(1.f, 1.f, 1.f);
    /// -1 .. 1: the white balance's green is scaled by 1 - tint / 2 (positive values pull towards magenta).
    f32 greenMagentaTint = 0.f;

    // Tone mapping.
    bool toneMapping = true;
    f32 highlightCompression = 1.f;
    f32 contrast = 1.f;
    f32 saturation = 0.f;
    f32 filmicHighlights = 0.f;
    f32 filmicShadows = 0.f;
    f32 vignetteIntensity = 0.f;
    f32 vignetteFalloff = 0.f;
    /// The display window's size, which the vignette is centred in; (0, 0) leaves the vignette out.
    Pixel imageSize;

    // LUT.
    bool lutEnabled = false;
    String lutPath;
    f32 lutOpacity = 1.f;
    /// The LUT expects logarithmic input.
    bool lutLogInput = false;

    // Curves, in the order master (brightness), red, green, blue.
    bool curvesEnabled = false;
    StaticArray<CurveSetting, 4> curves;

    /// The display's gamma, applied last: each colour component c becomes c^(1 / displayGamma). A value that is not
    /// a positive number leaves the colour linear.
    f32 displayGamma = 2.2f;

    BloomGlareParams bloomGlare;
};

/// Reads the post-processing settings; `imageSize` is the display window's size for the vignette. None of the
/// settings read here depends on the camera, which callers hand in along with the window.
PostProcessData getPostProcessData(const ISettings& settings, const Pixel& imageSize = {},
                                   const CameraData& camera = CameraData());

} // namespace Tulmar::Vantor
