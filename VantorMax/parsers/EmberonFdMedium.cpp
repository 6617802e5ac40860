/*
 * Samples a simulator grid along rays and remembers which cells are empty. The constructor
 * prepares one medium-to-grid transform and one scale for each motion sample, and queries blend
 * these by the ray's time. Point queries and marches map positions into grid cells, look up the
 * cell's counter and call the sampler only if the cell is not yet skipped. Results of some queries
 * feed back into the counters, which are shared by concurrent queries through atomics. The
 * parameters object builds the medium once and hands out that same instance.
 */
#include "VantorMax/parsers/EmberonFdMedium.h"

#include "VantorMax/parsers/NodeConversionHelpers.h"

#include "vantor/scene/IGeometryGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>

namespace Tulmar::Vantor {

namespace {

/// The optical depth beyond which no light is left (e^-9.21 is 1e-4).
constexpr f32 OPAQUE_DEPTH = 9.21f;
// A margin in grid cells that keeps sample points off the upper faces: 10 cells end at 9.999,
// whose floor is the last index, 9.
constexpr f32 EDGE = 0.001f;

/// The sample index and weight of time `u` among `count` samples.
std::pair<size_t, f32> sampleAt(const size_t count, const f32 u) {
    // Needs at least two samples, or `count - 2` wraps around. With 3 samples, u = 0.75 gives
    // index 1 and weight 0.5; u = 1 gives index 1 and weight 1, so that index + 1 stays valid.
    const f32 s = f32(count - 1) * std::clamp(u, 0.f, 1.f);
    const size_t i = std::min(size_t(s), count - 2);
    return {i, s - f32(i)};
}

/// The linear part of `tm` (no translation).
AffineTm linearPart(AffineTm tm) {
    tm.setTranslation(Pos(0.f));
    return tm;
}

/// The entry and exit parameters of the ray through `box`; empty when it misses.
Optional<std::pair<f32, f32>> slabs(const AxisBox& box, const Pos& origin, const Dir& direction) {
    f32 entry = -std::numeric_limits<f32>::infinity();
    f32 exit = std::numeric_limits<f32>::infinity();
    for (i32 axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of planes either lies between them or misses. Dividing would
        // give NaN for an origin exactly on a plane.
        if (direction[axis] == 0.f) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        f32 t0 = (box.min[axis] - origin[axis]) / direction[axis];
        f32 t1 = (box.max[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the upper plane first, so the two are put in order before the
        // interval is narrowed.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        entry = std::max(entry, t0);
        exit = std::min(exit, t1);
    }
    if (entry > exit) {
        return std::nullopt;
    }
    return std::pair{entry, exit};
}

/// The march's jitter sequence: a permuted congruential generator seeded from the context's random number.
class JitterSequence {
public:
    explicit JitterSequence(const u32 seed)
        : mState(u64(seed) + INCREMENT) {}

    f32 next() {
        // The state advances first and the output is then drawn from it, its top five bits
        // choosing a rotation of 0 to 31. Equal seeds repeat the same sequence.
        mState = mState * 0x5851f42d4c957f2dull + INCREMENT;
        const u32 x = u32(((mState >> 45) ^ (mState >> 27)));
        const u32 rotated = std::rotr(x, i32(mState >> 59));
        // The upper 23 bits fill the mantissa of a float in [1, 2), and subtracting 1 gives [0,
        // 1). A rotated value of 0x80000000 becomes 1.5 and so returns 0.5.
        return std::bit_cast<f32>((rotated >> 9) | 0x3f800000u) - 1.f;
    }

private:
    static constexpr u64 INCREMENT = 2675;
    u64 mState;
};

bool isEmpty(const FluidSample& sample, const bool secondCounts) {
    const auto none = [](const Rgb& v) { return v.r <= 0.f && v.g <= 0.f && v.b <= 0.f; };
    return none(sample[0]) && (!secondCounts || none(sample[1]));
}

// Registration happens during static initialisation; the once flag lets explicit calls follow
// without registering twice.
const bool REGISTERED = [] {
    registerEmberonFdMediumParams();
    return true;
}();

} // namespace

// The cell count clamps the argument itself because mResolution is clamped only in the body: {4,
// 0, 2} allocates 4 * 1 * 2 = 8 cells. The counters start at 0, so every cell is sampled at first.
OccupancyGrid::OccupancyGrid(const std::array<i32, 3>& resolution, const bool secondCounts)
    : mResolution(resolution)
    , mSecondCounts(secondCounts)
    , mCells(
          std::make_unique<std::atomic<i8>[]>(size_t(std::max(resolution[0], 1)) * size_t(std::max(resolution[1], 1)) *
                                              size_t(std::max(resolution[2], 1)))) {
    for (i32 axis = 0; axis < 3; ++axis) {
        mResolution[axis] = std::max(mResolution[axis], 1);
        mBox.min[axis] = 0.f;
        mBox.max[axis] = f32(mResolution[axis]) - EDGE;
    }
}

i64 OccupancyGrid::cellOf(const Pos& gridPoint) const {
    i64 index[3];
    for (i32 axis = 0; axis < 3; ++axis) {
        const f32 c = std::floor(std::clamp(gridPoint[axis], mBox.min[axis], mBox.max[axis]));
        // In large grids the margin is lost to rounding: 65536 - 0.001 is 65536 as a float, so the
        // index must still be clamped to 65535.
        index[axis] = std::clamp(i64(c), i64(0), i64(mResolution[axis] - 1));
    }
    // x runs fastest. In a grid of 4 x 3 x 2 the cell (1, 2, 1) has index 1 + 4 * (2 + 3 * 1) =
    // 21.
    return index[0] + i64(mResolution[0]) * (index[1] + i64(mResolution[1]) * index[2]);
}

// Relaxed order is enough, as no other data depends on a counter. If an increment from another
// thread lands just after the pin, the counter becomes -127, which is still negative and so still
// sampled.
void OccupancyGrid::learn(const i64 cell, const bool empty) const {
    std::atomic<i8>& counter = mCells[cell];
    if (empty) {
        counter.fetch_add(1, std::memory_order_relaxed);
    } else {
        counter.exchange(NOT_EMPTY, std::memory_order_relaxed);
    }
}

EmberonFdMedium::EmberonFdMedium(EmberonFD::IGrid* grid, const FluidGridDescription& description,
                                 const AffineTm& placement, const bool flag, const FluidGridSampler sampler)
    : mGrid(grid)
    , mSampler(sampler)
    , mDescription(description)
    , mPlacement(placement)
    , mFlag(flag) {
    const FluidGridDescription& d = mDescription;
    mMediumFlags = 1 | 4 | 32;
    if (!isFlagClear(d.channelA) && d.mode != 0) {
        mMediumFlags |= 8;
    }
    if (!isFlagClear(d.channelB)) {
        mMediumFlags |= 16;
    }
    if (d.mode == 2) {
        mMediumFlags |= 2;
    }
    mRequests = {fluidMediumFlags3(d.channelFlags, d.channelA), fluidMediumFlags1(d.channelFlags),
                 fluidMediumFlags2(d.channelFlags, d.channelB)};

    // A singular grid placement leaves the cell x step unscaled instead of turning the scales into NaN.
    const AffineTm gridLinear = linearPart(d.gridTransform);
    const Dir cellStep = gridLinear.inverse().value_or(AffineTm::identity()).axis(0);
    // The static transform serves as a single sample, so mTransforms and mScales are never empty
    // and their accessors may call front().
    const std::vector<AffineTm> samples =
        d.motionTransforms.empty() ? std::vector<AffineTm>{d.staticTransform} : d.motionTransforms;
    for (const AffineTm& m : samples) {
        mScales.push_back(length(m.transform(cellStep)));
        mTransforms.push_back(d.gridTransform * m.inverse().value_or(AffineTm::identity()));
    }
    // Must follow the flag setup above, because bit 16 decides what the grid counts as empty.
    mOccupancy = std::make_unique<OccupancyGrid>(d.resolution, (mMediumFlags & 16) != 0);

    for (i32 corner = 0; corner < 8; ++corner) {
        Pos p;
        for (i32 axis = 0; axis < 3; ++axis) {
            const f32 r = f32(d.resolution[axis]);
            // The corner's bits choose a side for each axis: corner 5 (binary 101) takes the upper
            // side in x and z and the lower in y.
            p[axis] = (corner >> axis & 1) != 0 ? std::max(0.f, r) : std::min(0.f, r);
        }
        mBounds.include(placement.transform(p));
    }
}

// A single transform means no motion. Otherwise the two samples around `u` are blended, with the
// same index and weight that scaleAt uses.
AffineTm EmberonFdMedium::transformAt(const f32 u) const {
    if (mTransforms.size() < 2) {
        return mTransforms.front();
    }
    const auto [i, f] = sampleAt(mTransforms.size(), u);
    return interpolate(mTransforms[i], mTransforms[i + 1], f);
}

f32 EmberonFdMedium::scaleAt(const f32 u) const {
    if (mScales.size() < 2) {
        return mScales.front();
    }
    const auto [i, f] = sampleAt(mScales.size(), u);
    return (1.f - f) * mScales[i] + f * mScales[i + 1];
}

i32 EmberonFdMedium::channelMask(const u32 queryFlags) const {
    i32 mask = 0;
    if ((queryFlags & FluidQuery::FIRST_OUTPUT) != 0) {
        mask |= mRequests[0];
    }
    if ((queryFlags & FluidQuery::SECOND_OUTPUT) != 0) {
        mask |= mRequests[1];
    }
    if ((queryFlags & FluidQuery::THIRD_OUTPUT) != 0) {
        mask |= mRequests[2];
    }
    return mask;
}

FluidSample EmberonFdMedium::sampleCell(const i64 cell, const Pos& gridPoint, const f32 u, const u32 queryFlags,
                                        const f32 a, const f32 b) const {
    const FluidSample sample =
        mSampler(mGrid, gridPoint, u, channelMask(queryFlags), queryFlags, a, b, mDescription.sampleThreshold);
    const bool empty = isEmpty(sample, mOccupancy->secondCounts());
    // Bit 4 is set for every medium, so a query for the second output teaches the grid. The
    // transmittance march asks for the first output only: it reads the counters but never changes
    // them.
    const bool learns = ((queryFlags & FluidQuery::SECOND_OUTPUT) != 0 && (mMediumFlags & 4) != 0) ||
                        ((queryFlags & FluidQuery::THIRD_OUTPUT) != 0 && (mMediumFlags & 16) != 0);
    // Pinned cells are negative and are left alone here, so repeated empty samples cannot count
    // them up towards skipping.
    if (learns && mOccupancy->counter(cell) >= 0) {
        mOccupancy->learn(cell, empty);
    }
    return empty ? FluidSample{} : sample;
}

FluidSample EmberonFdMedium::evaluate(const FluidRayContext& context, const f32 distance, const u32 queryFlags) const {
    const f32 u = context.time;
    const AxisBox& box = mOccupancy->box();
    // Clamping keeps the sampler's coordinates within the grid, whatever distance is asked for.
    const Pos gridPoint = Tulmar::min(
        Tulmar::max(transformAt(u).transform(context.origin + context.direction * distance), box.min), box.max);
    const i64 cell = mOccupancy->cellOf(gridPoint);
    if (mOccupancy->counter(cell) >= OccupancyGrid::SKIPPED) {
        return {};
    }
    return sampleCell(cell, gridPoint, u, queryFlags, 1.f, scaleAt(u));
}

i32 EmberonFdMedium::march(const FluidRayContext& context, const f32 start, const f32 length, const f32 depthLimit,
                           const u32 queryFlags, FluidSample* buffer, const i32 capacity) const {
    Rgb depth(0.f);
    return marchSamples(context, start, length, depthLimit, queryFlags, buffer, capacity, depth);
}

// Works in grid space with a unit direction, so distances inside are in cells and are divided by
// `scale` to return to the ray's own parameter. The ray is clipped to the cell box, then cut into
// at most `capacity` steps with one sample each. `depth` is added to, so callers must start it at
// zero.
i32 EmberonFdMedium::marchSamples(const FluidRayContext& context, const f32 start, const f32 length,
                                  const f32 depthLimit, const u32 queryFlags, FluidSample* buffer, const i32 capacity,
                                  Rgb& depth) const {
    // Nowhere to write: nothing is sampled.
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const f32 u = context.time;
    // A random number of 0.5 gives the seed 2147483648. The product is taken in f64 so that a
    // float just below 1 stays below 2^32 and the cast remains valid.
    JitterSequence jitterSequence(u32(f64(context.random) * 4294967296.0));
    // Coarse queries sample the middle of each step; others sample at a random place within it.
    const f32 jitter = (queryFlags & FluidQuery::COARSE) != 0 ? 0.f : 1.f;

    const AffineTm tm = transformAt(u);
    const Pos origin = tm.transform(context.origin + context.direction * start);
    Dir direction = tm.transform(context.direction);
    const f32 scale = Tulmar::length(direction);
    // Written as a negation so that NaN is turned away along with zero, before the division below.
    if (!(scale > 0.f)) {
        return 0;
    }
    direction = direction / scale;
    const f32 span = scale * length;
    const Optional<std::pair<f32, f32>> hit = slabs(mOccupancy->box(), origin, direction);
    if (!hit || hit->first > span || hit->second < 0.f) {
        return 0;
    }
    // Both ends move inwards by the margin, and an interval with less than a margin left is not
    // marched.
    const f32 far = std::min(hit->second, span) - EDGE;
    f32 near = std::max(0.f, hit->first) + EDGE;
    if (far - near < EDGE) {
        return 0;
    }

    i32 count = 0;
    while (count < capacity) {
        // The step comes from the whole span, not the clipped part. A span of 20 and a capacity of
        // 64 give 0.3125, so one cell from 2 to 3 takes four samples, the last shortened to
        // 0.0625.
        const f32 step = std::min(span / f32(capacity), far - near);
        const f32 at = near + ((0.5f - jitterSequence.next()) * jitter + 0.5f) * step;
        const Pos gridPoint = origin + direction * at;
        const i64 cell = mOccupancy->cellOf(gridPoint);
        FluidSample& out = buffer[count];
        // A skipped cell still fills its buffer slot with zeros and advances the march, so slots
        // stay in step with positions.
        out = mOccupancy->counter(cell) < OccupancyGrid::SKIPPED
                  ? sampleCell(cell, gridPoint, u, queryFlags, step, step / scale)
                  : FluidSample{};
        depth += out[0] * (step / scale);
        near += step;
        ++count;
        // The caller's limit applies to the largest component, while the opaque test waits for the
        // smallest, so that no component is cut short. The factor on `far` stops the loop when
        // rounding leaves `near` a hair below it.
        if (depth.maxComponent() >= depthLimit || depth.minComponent() >= OPAQUE_DEPTH || near >= far * 0.999f) {
            break;
        }
    }
    return count;
}

f32 EmberonFdMedium::stepSize(const FluidRayContext& context, const u32 queryFlags) const {
    const f32 cells = (queryFlags & FluidQuery::COARSE) != 0 ? mDescription.coarseStepSize : mDescription.stepSize;
    const f32 stretch = Tulmar::length(transformAt(context.time).transform(context.direction));
    // Turns cells into ray distance: 0.8 cells on a ray that crosses 4 cells per unit gives 0.2. A
    // direction that maps to zero length gives 0 instead of a division by zero.
    return stretch > 0.f ? cells / stretch : 0.f;
}

MediumSample EmberonFdMedium::evaluate(const Pos& position) const {
    const FluidSample sample =
        evaluate(FluidRayContext{position}, 0.f,
                 FluidQuery::FIRST_OUTPUT | FluidQuery::SECOND_OUTPUT | FluidQuery::THIRD_OUTPUT);
    return {sample[0], sample[2], sample[1]};
}

Rgb EmberonFdMedium::march(const Pos& from, const Pos& to) const {
    constexpr i32 STEPS = 64;
    FluidSample samples[STEPS];
    Rgb depth(0.f);
    // Only the accumulated depth is used; the samples are scratch space. The infinite limit leaves
    // the opaque test as the one depth-based stop, and the coarse flag removes the jitter.
    marchSamples(FluidRayContext{from, offset(from, to)}, 0.f, 1.f, std::numeric_limits<f32>::infinity(),
                 FluidQuery::FIRST_OUTPUT | FluidQuery::COARSE, samples, STEPS, depth);
    return {std::exp(-depth.r), std::exp(-depth.g), std::exp(-depth.b), 0.f};
}

f32 EmberonFdMedium::stepSize() const {
    // With no ray given, the step is measured along x at time 0.
    return stepSize(FluidRayContext{Pos(0.f), Dir(1.f, 0.f, 0.f)}, 0);
}

u8 EmberonFdMedium::mediumKind() const {
    return u8(IGeometryGroup::MediumKind::GRID);
}

EmberonFdMediumParams::EmberonFdMediumParams(EmberonFD::IGrid* grid, const FluidGridDescription& description,
                                             const AffineTm& placement, const bool flag, const FluidGridSampler sampler)
    : mMedium(makeShared<EmberonFdMedium>(grid, description, placement, flag, sampler)) {}

// An object from the registry's factory holds no medium and gives an error instead of a null
// pointer. Otherwise each call shares the one medium, and with it the cells learnt so far.
Expected<SharedPtr<IMedium>> EmberonFdMediumParams::createMedium() const {
    if (!mMedium) {
        return Unexpected(String(u"EmberonFdMediumParams object was not initialized"));
    }
    return SharedPtr<IMedium>(mMedium);
}

void registerEmberonFdMediumParams() {
    static std::once_flag once;
    std::call_once(once, [] { Entity::registerClass<EmberonFdMediumParams>(); });
}

} // namespace Tulmar::Vantor
