/*
 * Turns one channel of a volume grid into running sums over cells and draws coloured preview
 * points from them. buildChannelCache samples the raw sums and cell colours when the cache does
 * not fit the channel, then re-maps the sums on each call with the channel on. previewPointCount
 * tells how many points to draw, sampleChannelPoint picks one by its index, and previewSampleColor
 * turns its raw colour into a display colour. The count has to be asked first: it is 0 for a cache
 * without cells, and sampleChannelPoint needs at least one cell.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGridPreview.h"

#include "VantorMaxShared/BlackbodyRgb.h"
#include "VantorMaxShared/scatter/HsvColor.h"

#include "tulmar/core/AutoPtr.h"
#include "tulmar/math/FastMath.h"
#include "tulmar/math/Sobol.h"
#include "vantor/files/OpenVdbFile.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tulmar::Vantor {

namespace {

// Also sets the end of BlackbodyTable: 10^6 / 798 is about 1253.1, so its last node is mired 1254.
constexpr f32 MIN_BLACKBODY_KELVIN = 798.f;

PreviewChannelCache::Source sourceOf(const ChannelDataMapping& mapping) {
    // The grid name is dropped for a constant channel, so that two constant channels compare equal
    // whatever name their mappings still hold, and no rebuild follows.
    return {mapping.gridPresent != 0 ? 1 : 0, mapping.gridPresent != 0 ? mapping.gridName : String()};
}

/// Where cell `cell` (plus `within`, 0..1 per axis) lies in the cache's box.
Pos cellPosition(const PreviewChannelCache& cache, const std::array<i32, 3>& cell, const Pos& within) {
    Pos p;
    for (i32 axis = 0; axis < 3; ++axis) {
        // On an axis of 4 cells, cell 1 with an offset of 0.5 gives u = 0.375, 37.5 % of the way
        // along the box.
        const f32 u = (f32(cell[axis]) + within[axis]) / f32(cache.resolution[axis]);
        p[axis] = u * (cache.box.max[axis] - cache.box.min[axis]) + cache.box.min[axis];
    }
    return p;
}

// Cells run along x first, then y, then z. With a resolution of 4 x 3 x 2, index 17 gives x = 17 %
// 4 = 1, y = (17 % 12) / 4 = 1 and z = 17 / 12 = 1. Filling and sampling both go through here, so
// they agree on the order.
std::array<i32, 3> cellOf(const PreviewChannelCache& cache, const i32 i) {
    const i32 nx = cache.resolution[0];
    const i32 nxy = nx * cache.resolution[1];
    return {i % nx, (i % nxy) / nx, i / nxy};
}

/// A single cell over the object's preview box, turned back into the files' frame.
void fillConstantCache(PreviewChannelCache& cache, const bool hasSecond, const PreviewCacheInputs& inputs) {
    cache.rawSums.push(1.f);
    cache.cellColors.push(hasSecond ? Rgb(1.f, 1.f, 1.f, 1.f) : Rgb(0.f));
    cache.resolution = {1, 1, 1};
    AxisBox box = inputs.previewBox;
    if (inputs.flipFrame && !box.isEmpty()) {
        // The inverse of the points' flip (x, y, z) -> (x, -z, y).
        AxisBox unflipped;
        // Negating y swaps its ends: y from 2 to 3 gives z = -2 for the min corner and -3 for the
        // max corner. Growing a new box by both corners puts the ends in order again.
        unflipped.include(Pos(box.min.x, box.min.z, -box.min.y));
        unflipped.include(Pos(box.max.x, box.max.z, -box.max.y));
        box = unflipped;
    }
    cache.box = box;
}

/// Samples the channel (and the second channel) at every cell centre of the files' combined grid. A second channel
/// that is the channel's own grid (always so for emission) is read and sampled once.
void fillGridCache(PreviewChannelCache& cache, const bool channelIsGrid,
                   const Optional<PreviewChannelCache::Source>& second, const PreviewCacheInputs& inputs) {
    const bool secondIsChannel =
        channelIsGrid && second && second->kind == 1 && second->gridName == cache.channel.gridName;
    // A name's place in this list is the grid number valueOf samples: 0 for the channel, 1 for a
    // second channel of its own. A constant channel still takes place 0, so that the second
    // channel stays at 1.
    const Stack<String> names = secondIsChannel
                                    ? Stack<String>{cache.channel.gridName}
                                    : Stack<String>{channelIsGrid ? cache.channel.gridName : String(),
                                                    second && second->kind == 1 ? second->gridName : String()};
    const f32 mixing = inputs.frame.mixing;
    AutoPtr<OpenVdbFile> first;
    AutoPtr<OpenVdbFile> next;
    Stack<OpenVdbGridInfo> grids;
    if (inputs.frame.usesFirst()) {
        first = AutoPtr<OpenVdbFile>(new OpenVdbFile(inputs.frame.file1, names));
        for (const OpenVdbGridInfo& grid : first->getLoadedGrids()) {
            grids.push(grid);
        }
    }
    if (inputs.frame.usesSecond()) {
        next = AutoPtr<OpenVdbFile>(new OpenVdbFile(inputs.frame.file2, names));
        for (const OpenVdbGridInfo& grid : next->getLoadedGrids()) {
            grids.push(grid);
        }
    }
    // The grids of both files go in together, so that one set of cells serves both frames while
    // they are mixed.
    const OpenVdbGridInfo::Geometry geometry = computeCombinedGridGeometry(grids);
    // Leaving before any cell is pushed keeps cellCount() at 0: no points are drawn and the next
    // buildChannelCache tries again.
    if (geometry.indexBox.isEmpty() || geometry.worldBox.isEmpty()) {
        return;
    }
    std::array<i32, 3> resolution{};
    // Counted in f64, as a product such as 2000 x 2000 x 2000 = 8e9 does not fit an i32.
    f64 cells = 1.;
    for (i32 axis = 0; axis < 3; ++axis) {
        resolution[axis] = geometry.indexBox.extent(axis);
        cells *= f64(resolution[axis]);
    }
    if (cells > 1000000.) {
        // Dividing each axis by the cube root of the excess keeps the proportions and brings the
        // total to about a million: 400 x 200 x 100 is 8 million cells, the divisor is 2 and 200 x
        // 100 x 50 remain. A thin axis keeps at least one cell.
        const f64 divisor = std::cbrt(cells * 1e-6);
        for (i32& n : resolution) {
            n = std::max(1, i32(std::lround(f64(n) / divisor)));
        }
    }
    cache.resolution = resolution;
    cache.box = geometry.worldBox;
    const auto valueOf = [&](const i32 grid, const bool constant, const Pos& p) {
        if (constant) {
            return Rgb(1.f, 1.f, 1.f, 1.f);
        }
        Rgb value(0.f);
        // With mixing 0.25 a cell holds 0.75 of the first file plus 0.25 of the next. A file that
        // was not opened adds nothing, and the other's weight is not raised for it.
        if (first) {
            value += first->sampleGrid(grid, p) * (1.f - mixing);
        }
        if (next) {
            value += next->sampleGrid(grid, p) * mixing;
        }
        return value;
    };
    const i32 count = resolution[0] * resolution[1] * resolution[2];
    cache.rawSums.reserve(count);
    cache.cellColors.reserve(count);
    f32 sum = 0.f;
    for (i32 i = 0; i < count; ++i) {
        const Pos p = cellPosition(cache, cellOf(cache, i), Pos(0.5f));
        const Rgb value = valueOf(0, !channelIsGrid, p);
        sum += value.mono();
        // Each entry is the total up to and including its cell, from which mapChannelDistribution
        // gets the cell's value back by subtraction.
        cache.rawSums.push(sum);
        // A colour is pushed even without a second channel, so that cellColors keeps the same
        // indices as rawSums.
        cache.cellColors.push(!second ? Rgb(0.f) : secondIsChannel ? value : valueOf(1, second->kind == 0, p));
    }
}

/// The preview's form of a black body's linear sRGB colour: over its largest component, negative components 0.
Rgb shownBlackbodyColor(const Rgb& linearSrgb) {
    const Rgb rgb = dividedByLargest(linearSrgb);
    return Rgb(std::max(rgb.r, 0.f), std::max(rgb.g, 0.f), std::max(rgb.b, 0.f), 0.f);
}

Rgb integratedBlackbodyRgb(const f32 kelvin) {
    return xyzToLinearRgb(blackbodyColor(kelvin));
}

/// Black bodies' linear sRGB colours (luminance 1) at whole mireds (10^6 / K), each integrated once on first use and
/// interpolated between: the base library integrates the spectrum on every call, which took seconds over a cache's
/// million cells. The colour is smooth in mireds; a mired apart, linear interpolation stays within 1e-5 of the
/// integration. It is normalised only after interpolating, as the largest component changes at about 6500 K.
class BlackbodyTable {
public:
    /// 100 000 K; hotter bodies are integrated on every call.
    static constexpr i32 FIRST_MIRED = 10;
    /// Just past the preview's cut-off, so that the coolest shown temperature has a node on either side.
    static constexpr i32 LAST_MIRED = i32(1e6f / MIN_BLACKBODY_KELVIN) + 1;

    // A function-local static is built on first use, and just once even when several threads ask
    // at the same time.
    static BlackbodyTable& instance() {
        static BlackbodyTable table;
        return table;
    }

    /// The linear sRGB colour at `mired` (from FIRST_MIRED up to 10^6 / MIN_BLACKBODY_KELVIN).
    Rgb at(const f32 mired) {
        // The cap keeps below + 1 inside the table. At 798 K the mired is about 1253.13, so nodes
        // 1253 and 1254 are mixed with t = 0.13.
        const i32 below = std::min(i32(mired), LAST_MIRED - 1);
        const f32 t = mired - f32(below);
        return node(below) * (1.f - t) + node(below + 1) * t;
    }

private:
    const Rgb& node(const i32 mired) {
        const i32 i = mired - FIRST_MIRED;
        // Threads may share the table: the first to need a node integrates it, and others asking
        // for the same node wait until it is written. Should the integration throw, the flag stays
        // unset and the next call tries again.
        std::call_once(mFilled[i], [&] { mNodes[i] = integratedBlackbodyRgb(1e6f / f32(mired)); });
        return mNodes[i];
    }

    // Both ends count: 1254 - 10 + 1 = 1245 nodes.
    static constexpr i32 NODE_COUNT = LAST_MIRED - FIRST_MIRED + 1;
    std::array<std::once_flag, NODE_COUNT> mFilled;
    std::array<Rgb, NODE_COUNT> mNodes;
};

} // namespace

// The seed is kept; buildChannelCache writes it with the new sources on a rebuild.
void PreviewChannelCache::reset() {
    rawSums.clear();
    mappedSums.clear();
    cellColors.clear();
    resolution = {0, 0, 0};
    box = AxisBox();
    channel = Source();
    second = NONE;
}

Rgb previewBlackbodyColor(const f32 kelvin) {
    // Written as a negated comparison so that NaN gives black too, and the division below sees a
    // positive temperature.
    if (!(kelvin >= MIN_BLACKBODY_KELVIN)) {
        return Rgb(0.f);
    }
    const f32 mired = 1e6f / kelvin;
    // Mireds fall as the temperature rises: 6500 K is about 154 and comes from the table, 200 000
    // K is 5, before the first node, and is integrated directly.
    return shownBlackbodyColor(mired >= f32(BlackbodyTable::FIRST_MIRED) ? BlackbodyTable::instance().at(mired)
                                                                         : integratedBlackbodyRgb(kelvin));
}

Rgb mappedChannelColor(const f32 value, const ChannelDataMapping& mapping, const f32 temperatureScale) {
    const f32 s = mapping.mappingScale;
    switch (mapping.mappingMode) {
    case ChannelDataMapping::GRADIENT: {
        // The scaled value is the position in both the gradient and the curve. Dividing by s
        // afterwards returns to the raw value's scale: with s = 0.5, a value of 1.2 is looked up
        // at 0.6, and a curve height of 0.3 there gives a strength of 0.6.
        const f32 x = value * s;
        return Scatter::hsvToRgb(mapping.gradient.getColorAt(x)) * (std::max(0.f, mapping.curve(x)) / s);
    }
    case ChannelDataMapping::BLACKBODY: {
        // The hue follows from the temperature alone, while the curve is read at the scaled
        // radiance, which grows with its fourth power.
        const f32 kelvin = value * temperatureScale;
        const f32 radiance = blackbodyRadiance(kelvin, s);
        return previewBlackbodyColor(kelvin) * (std::max(0.f, mapping.curve(radiance)) / s);
    }
    default:
        // mapChannelDistribution and previewSampleColor deal with RAW themselves before they call
        // this.
        TULMAR_STOP();
    }
}

void mapChannelDistribution(PreviewChannelCache& cache, const ChannelDataMapping& mapping, const f32 temperatureScale) {
    if (mapping.mappingMode == ChannelDataMapping::RAW) {
        cache.mappedSums = cache.rawSums;
        return;
    }
    cache.mappedSums.clear();
    cache.mappedSums.reserve(cache.rawSums.size());
    f32 previous = 0.f;
    f32 sum = 0.f;
    for (const f32 raw : cache.rawSums) {
        // The difference of neighbouring sums is one cell's value: raw sums 2, 5, 5 stand for
        // cells of 2, 3 and 0. Each is mapped by itself, since a curve applied to the sums would
        // give another distribution.
        sum += mappedChannelColor(raw - previous, mapping, temperatureScale).mono();
        previous = raw;
        cache.mappedSums.push(sum);
    }
}

void buildChannelCache(PreviewChannelCache& cache, const ChannelDataMapping& channel,
                       const Optional<ChannelDataMapping>& second, const u32 seed, const PreviewCacheInputs& inputs,
                       const f32 temperatureScale) {
    if (!channel.enabled) {
        cache.reset();
        return;
    }
    const PreviewChannelCache::Source source = sourceOf(channel);
    const Optional<PreviewChannelCache::Source> secondSource =
        second ? Optional<PreviewChannelCache::Source>(sourceOf(*second)) : NONE;
    // Frame, preview box and seed are not compared, so a change of these alone does not refill a
    // cache that has cells; it has to be reset first. A change of mapping needs no refill, as the
    // re-mapping below covers it.
    if (cache.channel != source || cache.second != secondSource || cache.cellCount() == 0) {
        cache.reset();
        cache.channel = source;
        cache.second = secondSource;
        cache.seed = seed;
        const bool channelIsGrid = source.kind == 1;
        if (!channelIsGrid && !(secondSource && secondSource->kind == 1)) {
            fillConstantCache(cache, secondSource.has_value(), inputs);
        } else {
            try {
                fillGridCache(cache, channelIsGrid, secondSource, inputs);
            } catch (const OpenVdbException&) {
                // Whatever was filled before the exception is dropped. The sources stay set, but
                // the cell count of 0 makes the next call try the file again.
                cache.rawSums.clear();
                cache.cellColors.clear();
                cache.resolution = {0, 0, 0};
            }
        }
    }
    mapChannelDistribution(cache, channel, temperatureScale);
}

PreviewPoint sampleChannelPoint(const PreviewChannelCache& cache, const u32 i) {
    const auto unit = [&](const i32 dimension) {
        // Dropping 9 of the 32 bits leaves 23, which an f32 holds exactly, so the result stays
        // below 1; all 32 bits could round up to 1.
        return f32(sobol::sample(dimension, i, cache.seed) >> 9) / f32(1u << 23);
    };
    const f32 total = cache.mappedSums.back();
    const f32 target = unit(0) * total;
    // The first sum above the target names the cell, so cells without weight are passed over: with
    // sums 2, 2, 6 and a target of 2, cell 2 is taken and not the empty cell 1. If no sum lies
    // above it, as when all are 0, the last cell is used.
    const auto* const found = std::upper_bound(cache.mappedSums.begin(), cache.mappedSums.end(), target);
    const i32 cell = found == cache.mappedSums.end() ? cache.cellCount() - 1 : i32(found - cache.mappedSums.begin());
    const f32 before = cell > 0 ? cache.mappedSums[cell - 1] : 0.f;
    const f32 width = cache.mappedSums[cell] - before;
    // What is left of the same random number places the point along x: between sums 2 and 6, a
    // target of 3 gives r = 0.25. The limit just below 1 keeps the point inside its cell, and a
    // cell without width avoids a division by zero.
    const f32 r = width > 0.f ? std::min((target - before) / width, 0.99999988f) : 0.f;
    return {cellPosition(cache, cellOf(cache, cell), Pos(r, unit(1), unit(2))), cache.cellColors[cell]};
}

Rgb previewSampleColor(const Rgb& value, const ChannelDataMapping& mapping, const f32 temperatureScale) {
    const bool mapped = mapping.mappingMode != ChannelDataMapping::RAW;
    Rgb c = mapped ? mappedChannelColor(value.mono(), mapping, temperatureScale) : value;
    c = c * mapping.color * mapping.multiplier;
    if (mapped) {
        // Takes back the division by the mapping scale in mappedChannelColor.
        c *= mapping.mappingScale;
    }
    const Rgb display = powApprox(c, 0.45454544f);
    return Rgb(std::clamp(display.r, 0.f, 1.f), std::clamp(display.g, 0.f, 1.f), std::clamp(display.b, 0.f, 1.f),
               std::clamp(display.a, 0.f, 1.f));
}

i32 previewPointCount(const PreviewChannelCache& cache, const ChannelDataMapping& mapping, const f32 quality) {
    // Sums of another length were not mapped from the present cells, so they give no points.
    if (cache.cellCount() == 0 || cache.mappedSums.size() != cache.cellCount()) {
        return 0;
    }
    // Both limits go linearly with quality. At 0.5, all is 505 000 and cap 50 500; a mean mapped
    // value of 0.05 with k = 1 then gives 25 250 points.
    const f32 all = quality * 1000000.f + (1.f - quality) * 10000.f;
    const f32 cap = quality * 100000.f + (1.f - quality) * 1000.f;
    const f32 mean = cache.mappedSums.back() / f32(cache.cellCount());
    const f32 k = mapping.color.mono() * mapping.multiplier;
    const f32 count = std::min(mean * all * k, cap);
    // A negative or NaN count fails the comparison and gives 0 instead of being converted.
    return count > 0.f ? i32(count) : 0;
}

} // namespace Tulmar::Vantor
