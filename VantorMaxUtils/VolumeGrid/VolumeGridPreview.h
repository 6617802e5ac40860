#pragma once

#include "VantorMaxUtils/VolumeGrid/VolumeGridSequence.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"
#include "vantor/scene/VolumeGridMedium.h"

#include <array>

namespace Tulmar::Vantor {

using ChannelDataMapping = VolumeGridMediumParams::DataMapping;

/// One dot of the point-cloud preview, in object space, with its display colour (0..1).
struct PreviewPoint {
    Pos position;
    Rgb color;
};

/// The distribution of one preview channel over a grid of cells, from which points are drawn in proportion to the
/// mapped channel values. Rebuilt only when the channel or its second channel changes; re-mapped on every preview.
struct PreviewChannelCache {
    /// The channel a cache describes: kind 0 constant, 1 grid.
    struct Source {
        i32 kind = 1;
        String gridName;
        friend bool operator==(const Source&, const Source&) = default;
    };

    Stack<f32> rawSums;
    Stack<f32> mappedSums;
    /// The second channel's value in each cell.
    Stack<Rgb> cellColors;
    std::array<i32, 3> resolution{0, 0, 0};
    AxisBox box;
    Source channel;
    Optional<Source> second;
    /// XOR-ed into every Sobol number of the cache.
    u32 seed = 0;

    i32 cellCount() const { return rawSums.size(); }
    /// No cells, a grid channel without a name and no second channel: the next build rebuilds it.
    void reset();
};

/// The colour a mapped channel gives a (raw) value in gradient or blackbody mode, before the channel's multiplier,
/// colour and mapping scale. Stops on another mapping mode.
Rgb mappedChannelColor(f32 value, const ChannelDataMapping& mapping, f32 temperatureScale);

/// Fills the cumulative mapped values from the raw ones.
void mapChannelDistribution(PreviewChannelCache& cache, const ChannelDataMapping& mapping, f32 temperatureScale);

/// What a cache is built from: the frame's files, the object's preview box (in the scene's frame) and whether the
/// files are turned from Y-up to Z-up.
struct PreviewCacheInputs {
    const VolumeGridFrame& frame;
    const AxisBox& previewBox;
    bool flipFrame = false;
};

/// Brings `cache` up to date for `channel` and its optional second channel (whose values colour the cells), then
/// re-maps it. A channel that is off empties the cache; a file that cannot be read leaves it without cells.
void buildChannelCache(PreviewChannelCache& cache, const ChannelDataMapping& channel,
                       const Optional<ChannelDataMapping>& second, u32 seed, const PreviewCacheInputs& inputs,
                       f32 temperatureScale);

/// Point `i` of the cache's distribution: a quasi-random place inside a cell chosen by the mapped values, carrying
/// the cell's colour (as a raw value).
PreviewPoint sampleChannelPoint(const PreviewChannelCache& cache, u32 i);

/// The display colour of a sampled value under a channel's mapping, gamma-corrected and clamped to 0..1.
Rgb previewSampleColor(const Rgb& value, const ChannelDataMapping& mapping, f32 temperatureScale);

/// How many points a cache gives at preview quality `quality` (0.001..1).
i32 previewPointCount(const PreviewChannelCache& cache, const ChannelDataMapping& mapping, f32 quality);

/// The linear colour of a black body of `kelvin` for the preview: black below 798 K, else the colour over its
/// largest component with negative components set to 0.
Rgb previewBlackbodyColor(f32 kelvin);

/// The radiance law of the blackbody mapping: T⁴ times this constant.
inline constexpr f32 BLACKBODY_RADIANCE = 1.8049354e-14f;
/// The radiance of a black body at `kelvin` as the mapping takes it, times the mapping scale `scale`.
inline f32 blackbodyRadiance(const f32 kelvin, const f32 scale = 1.f) {
    return kelvin * kelvin * kelvin * kelvin * scale * BLACKBODY_RADIANCE;
}

} // namespace Tulmar::Vantor
