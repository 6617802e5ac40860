#pragma once

// What the native standard maps share: their factories and type tests, their registration with the
// base library, and small helpers of their conversions.

#include "VantorMaxShared/maps/CheckerMap.h"
#include "VantorMaxShared/maps/ColorMathMap.h"
#include "VantorMaxShared/maps/IMapHolders.h"
#include "VantorMaxShared/maps/NativeMapServices.h"
#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxShared/maps/ParticleAgeSubstituteMap.h"

#include "max.h"

#include "tintlib/CellularMap.h"
#include "tintlib/GradientMap.h"
#include "tintlib/MaxFalloffMap.h"
#include "tintlib/NoiseMap.h"
#include "tintlib/UvMapper.h"

#include <vector>

namespace Tulmar::Vantor {

/// A new colour math map that passes its input unchanged.
SharedPtr<ColorMathMap> makeSharedColorMathMap();
/// A new checker map with a new UV mapper of the default mode.
SharedPtr<CheckerMap> makeSharedCheckerMap();
bool isCheckerMap(const Entity& entity);

/// A new noise map, and a new cellular map, each with a new UV mapper of local coordinates.
SharedPtr<NoiseMap> makeSharedNoiseMap();
bool isNoiseMap(const Entity& entity);
SharedPtr<CellularMap> makeSharedCellularMap();
bool isCellularMap(const Entity& entity);

/// A new gradient map (no UV mapper until its conversion sets one).
SharedPtr<GradientMap> makeSharedGradientMap();

/// A new falloff map.
SharedPtr<MaxFalloffMap> makeSharedFalloffMap();
bool isFalloffMap(const Entity& entity);

/// A new particle-age map.
SharedPtr<ParticleAgeSubstituteMap> makeSharedParticleAgeMap();

/// A new normal map of the system's texture maps, holding its defaults.
SharedPtr<NormalMap> makeSharedNormalMap();

/// Registers the native map classes and their data groups with the base library, once however often
/// it is called (each plug-in calls it as it starts).
void registerNativeMapClasses();

/// Lets `mapper` (may be null) take its current property values for evaluation.
void refreshUvMapper(const UvMapper* mapper);

/// The float parameter at `t` mapped piecewise linearly from the points `from` onto `to` (two or
/// three each; with three, values from the middle point on use the upper segment), extrapolated
/// beyond the ends.
f32 readRemappedFloatParam(IParamBlock2* pb, ParamID id, TimeValue t, const std::vector<f32>& from,
                           const std::vector<f32>& to);

} // namespace Tulmar::Vantor
