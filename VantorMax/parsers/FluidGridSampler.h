#pragma once

#include "maxsdk/ForeignPlugins.h"

#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

#include <array>

namespace Tulmar::Vantor {

/// The three outputs of one sample of a fluid-simulator grid, in the order the render core reads them.
using FluidSample = std::array<Rgb, 3>;

/// The bits of a medium query that the render core passes with each query.
namespace FluidQuery {
constexpr u32 SECOND_OUTPUT = 1u << 0;
constexpr u32 THIRD_OUTPUT = 1u << 1;
constexpr u32 FIRST_OUTPUT = 1u << 2;
/// Takes the coarse step and switches off jitter.
constexpr u32 COARSE = 1u << 3;
} // namespace FluidQuery

/// Samples `grid` at a point in grid cells at time `time` in [0, 1]: `channelMask` is what the simulator is asked
/// for, `a` is handed to its channel queries and `b` is the length the extinction is taken over.
using FluidGridSampler = FluidSample (*)(EmberonFD::IGrid* grid, const Pos& gridPoint, f32 time, i32 channelMask,
                                         u32 queryFlags, f32 a, f32 b, f32 threshold);

/// The renderer's grid sampler: one evaluation of the grid, converted into the render core's colour space for the
/// outputs whose query bit is set (the first as extinction over the length `b`, counted only above `threshold`);
/// the other outputs keep the evaluation's values.
FluidSample convertFluidSample(EmberonFD::IGrid* grid, const Pos& gridPoint, f32 time, i32 channelMask, u32 queryFlags,
                               f32 a, f32 b, f32 threshold);

/// The simulator channel requests of the second, third and first output: widened by the description's channel flags
/// (bits 0, 2 and 1) or by the channel `value` the output reads.
i32 fluidMediumFlags1(i32 flags);
i32 fluidMediumFlags2(i32 flags, i32 value);
i32 fluidMediumFlags3(i32 flags, i32 value);
/// No channel is chosen.
bool isFlagClear(i32 flag);

} // namespace Tulmar::Vantor
