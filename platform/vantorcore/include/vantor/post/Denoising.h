#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/math/Flags.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar {
class Scheduler;
}

namespace Tulmar::Vantor {

class ILogger;

enum class DenoisingMode : i32 {
    NONE = 0,
    /// Removes single very bright pixels only.
    FIREFLIES = 1,
    /// A filter guided by the albedo and normals, weighted by each pixel's variance.
    FULL = 2,
    /// The GPU neural denoiser; never available here (no GPU support).
    GPU_AI = 4,
    /// The CPU neural denoiser; its library is absent, so the full filter serves this mode.
    CPU_AI = 5,
};

/// The auxiliary images a mode reads; each comes from the render element named by `getFeatureElementName`.
enum class FeatureType : i32 {
    VISIBLE_NORMALS = 0,
    VISIBLE_DIFFUSE = 1,
    HYBRID = 2,
    /// Optional: used when the image has it.
    HAIR_IDS = 3,
    OPTIX_NORMALS = 4,
};

enum class DenoisingFlag : u32 {
    /// The mode denoises at all.
    DENOISES = 0x1,
    /// The mode also reads the squared element ("Sqr" + name) of each feature and of each element it denoises.
    NEEDS_SQUARED = 0x2,
};
using DenoisingFlags = Flags<DenoisingFlag>;

/// The element name of a feature: "VisibleNormals", "VisibleDiffuse", "Hybrid", "HairIds", "OptixNormals".
String getFeatureElementName(FeatureType type);
/// The features `mode` reads, in ascending order; empty for a mode that reads none or is unknown.
Stack<FeatureType> getDenoisingFeatures(DenoisingMode mode);
/// No bit for NONE, unknown modes and modes that cannot run on this machine.
DenoisingFlags getDenoisingModeFlags(DenoisingMode mode);
/// The passes a pixel needs before `mode` can denoise it (a variance needs two samples).
i32 getRequiredPassCount(DenoisingMode mode);

/// How a mode is served here.
enum class DenoisingModeSupport : i32 { UNAVAILABLE = 0, AVAILABLE = 1, SERVED_BY_FULL_FILTER = 2 };
DenoisingModeSupport getDenoisingModeSupport(DenoisingMode mode);
/// The modes a user can choose on this machine, in the order the windows offer them: 2, 1, then 5 (served by the
/// full filter).
Stack<DenoisingMode> getAvailableDenoisingModes();

/// One auxiliary image; `squared` is empty when the mode does not need it.
struct DenoisingFeature {
    FeatureType type = FeatureType::VISIBLE_NORMALS;
    BitmapImpl<Rgb> color;
    BitmapImpl<Rgb> squared;
};

struct DenoisingData {
    /// Sorted by type, no type twice.
    Stack<DenoisingFeature> features;
    /// Per pixel the number of passes rendered there.
    BitmapImpl<f32> weights;
    /// The denoise radius: the full filter's window reaches ceil(3 x sensitivity) pixels (1 to 15); the firefly
    /// filter treats a pixel as a firefly when it is brighter than 4 / sensitivity times its neighbours' (at
    /// least 1.5 times).
    f32 sensitivity = 1.f;
    /// How much the full filter lets the albedo guide go: 0 keeps every albedo edge, 1 blurs across texture detail.
    f32 textureBlur = 1.f;
};

class IDenoiser : public Polymorphic {
public:
    /// The denoised `color`; `squared` is the element's squared image (empty when the mode needs none). `variant`
    /// selects an alternative result where a denoiser has several; -1 is the default and the only one here.
    /// `progress` receives the fraction done and answers whether to stop; a stopped or impossible run (sizes that
    /// do not match the data) answers none.
    virtual Optional<BitmapImpl<Rgb>> denoise(const BitmapImpl<Rgb>& color, const BitmapImpl<Rgb>& squared, i32 variant,
                                              const Function<bool(f32)>& progress) = 0;
};

/// A denoiser for `mode`, running its rows on `scheduler`; null for modes that cannot run here (NONE, GPU_AI,
/// unknown), which are reported to `logger` when one is given. CPU_AI gets the full filter and a warning.
AutoPtr<IDenoiser> createDenoiser(DenoisingMode mode, Scheduler& scheduler, const SharedPtr<ILogger>& logger,
                                  DenoisingData&& data);

} // namespace Tulmar::Vantor
