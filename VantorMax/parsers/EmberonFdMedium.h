#pragma once

#include "VantorMax/parsers/FluidGridSampler.h"

#include "vantor/scene/Medium.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Tulmar::Vantor {

/// A fluid-simulator grid as scene export hands it over.
struct FluidGridDescription {
    /// Simulator channel of the first output; 4 or 6 widen its channel request.
    i32 channelA = 0;
    /// Simulator channel of the third output; 4 or 5 widen its channel request.
    i32 channelB = 0;
    /// Bit 0 widens the second output's request, bit 1 the first's, bit 2 the third's.
    i32 channelFlags = 0;
    i32 mode = 0;
    /// Steps in grid cells, for ordinary and for coarse step queries.
    f32 stepSize = 0.8f;
    f32 coarseStepSize = 3.f;
    f32 sampleThreshold = 0.001f;
    /// Placement of the grid cells.
    AffineTm gridTransform;
    /// One per motion-blur sample; empty or two.
    std::vector<AffineTm> motionTransforms;
    /// Taken when there are no motion transforms.
    AffineTm staticTransform;
    /// Cells along x, y and z.
    std::array<i32, 3> resolution{1, 1, 1};
};

/// What a medium query knows of the ray it is made for.
struct FluidRayContext {
    Pos origin;
    Dir direction{0.f, 0.f, 1.f};
    /// The ray's time within the frame's shutter, in [0, 1].
    f32 time = 0.f;
    /// The context's random number in [0, 1).
    f32 random = 0.f;
};

/// Which cells of a grid are known to be empty, learnt while rendering. A cell counter of 0 to 9 means the cell is
/// sampled, 10 or more that it is skipped, -128 that it was seen not empty and is never skipped.
class OccupancyGrid {
public:
    static constexpr i8 SKIPPED = 10;
    static constexpr i8 NOT_EMPTY = -128;

    /// `secondCounts`: an empty sample also needs an empty second output.
    OccupancyGrid(const std::array<i32, 3>& resolution, bool secondCounts);

    /// The box of the cells, from the origin to just below the resolution.
    const AxisBox& box() const { return mBox; }
    bool secondCounts() const { return mSecondCounts; }
    /// The cell of a grid point (clamped into the grid).
    i64 cellOf(const Pos& gridPoint) const;
    i8 counter(const i64 cell) const { return mCells[cell].load(std::memory_order_relaxed); }
    /// Counts an empty sample or pins the cell as not empty (a pinned cell stays so).
    void learn(i64 cell, bool empty) const;

private:
    std::array<i32, 3> mResolution;
    bool mSecondCounts;
    AxisBox mBox;
    std::unique_ptr<std::atomic<i8>[]> mCells;
};

/// A fluid-simulator grid as a medium of its own geometry: queries sample the simulator's grid and skip the cells
/// that have shown themselves empty.
class EmberonFdMedium final : public IMediumWithGeometry {
public:
    /// `grid` stays the simulator's; `placement` places the grid box in the instance's space.
    EmberonFdMedium(EmberonFD::IGrid* grid, const FluidGridDescription& description, const AffineTm& placement,
                    bool flag, FluidGridSampler sampler = convertFluidSample);

    /// The three outputs at `distance` along the ray.
    FluidSample evaluate(const FluidRayContext& context, f32 distance, u32 queryFlags) const;
    /// Samples the ray from `start` over `length` into `buffer` (at most `capacity` samples) until the optical
    /// depth reaches `depthLimit`; answers the number of samples written.
    i32 march(const FluidRayContext& context, f32 start, f32 length, f32 depthLimit, u32 queryFlags,
              FluidSample* buffer, i32 capacity) const;
    /// The step along the ray.
    f32 stepSize(const FluidRayContext& context, u32 queryFlags) const;
    bool flag() const { return mFlag; }

    /// The flags the render core reads.
    i32 mediumFlags() const { return mMediumFlags; }
    /// The simulator channels asked for the first, second and third output.
    const std::array<i32, 3>& channelRequests() const { return mRequests; }
    const OccupancyGrid& occupancy() const { return *mOccupancy; }
    /// Medium space to grid cells at time `u`, and the length of one grid cell's x step there.
    AffineTm transformAt(f32 u) const;
    f32 scaleAt(f32 u) const;

    MediumSample evaluate(const Pos& position) const override;
    Rgb march(const Pos& from, const Pos& to) const override;
    f32 stepSize() const override;
    bool singleScatteringOnly() const override { return false; }
    AxisBox bounds() const override { return mBounds; }
    u8 mediumKind() const override;
    AnimatedType<AffineTm> instanceTransform() const override { return mPlacement; }

private:
    i32 channelMask(u32 queryFlags) const;
    /// Samples a cell that is not skipped and lets it learn; an empty sample gives zeros.
    FluidSample sampleCell(i64 cell, const Pos& gridPoint, f32 u, u32 queryFlags, f32 a, f32 b) const;
    i32 marchSamples(const FluidRayContext& context, f32 start, f32 length, f32 depthLimit, u32 queryFlags,
                     FluidSample* buffer, i32 capacity, Rgb& depth) const;

    EmberonFD::IGrid* mGrid;
    FluidGridSampler mSampler;
    i32 mMediumFlags = 0;
    std::array<i32, 3> mRequests{};
    FluidGridDescription mDescription;
    std::vector<AffineTm> mTransforms;
    std::vector<f32> mScales;
    std::unique_ptr<OccupancyGrid> mOccupancy;
    AffineTm mPlacement;
    AxisBox mBounds;
    bool mFlag;
};

/// The render core's handle of a fluid-simulator medium.
class EmberonFdMediumParams final : public IMediumParams {
public:
    /// Empty, as the class registry's factory makes it.
    EmberonFdMediumParams() = default;
    EmberonFdMediumParams(EmberonFD::IGrid* grid, const FluidGridDescription& description, const AffineTm& placement,
                          bool flag, FluidGridSampler sampler = convertFluidSample);

    const SharedPtr<EmberonFdMedium>& medium() const { return mMedium; }
    Expected<SharedPtr<IMedium>> createMedium() const override;

private:
    SharedPtr<EmberonFdMedium> mMedium;
};

/// Registers the medium's parameters with the class registry (once).
void registerEmberonFdMediumParams();

} // namespace Tulmar::Vantor
