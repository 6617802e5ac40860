#pragma once

// What the converter and the native map conversions share: the removal of output wrappers, and the
// conversion of a 3ds Max map's output and coordinate generators into render-core terms.

#include "max.h"

#include "tintlib/UvMapper.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Curve.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

/// The UV transform of a map's coordinates: translated by −offset, its axes permuted for `axis` 1
/// (VW) and 2 (WU), then rotated by the three angles (radians) and scaled by `scale` about the pivot
/// (0.5, 0.5, 0.5), or about the origin with real-world scale; a mirrored U (V) row is doubled, as a
/// mirrored tile spans two. Any other axis stops.
AffineTm buildUvTransform(const Dir& scale, const Dir& offset, const Dir& angles, UvMapper::WrapMode wrapU,
                          UvMapper::WrapMode wrapV, bool realWorldScale, i32 axis);

/// A new UV mapper filled from a 3ds Max UV generator at `t`: tiling, coordinate source (texture
/// slots) or environment mapping (environment slots), blur, map channel and placement. A source,
/// axis or mapping that the render core has no counterpart for stops.
SharedPtr<UvMapper> convertUvGen(StdUVGen& uvGen, TimeValue t);
/// The same for a 3ds Max XYZ generator: its coordinate system, per-axis offset, tiling and angle,
/// and blur. A coordinate system without counterpart stops.
SharedPtr<UvMapper> convertXyzGen(StdXYZGen& xyzGen, TimeValue t);

/// `map` wrapped so that it gives what a 3ds Max texture output at `t` makes of it: the output's
/// colour-map curves as a colour-correct map (none when every curve is the identity), inside a colour
/// math map of its levels, invert, clamp and alpha from RGB, which `alwaysWrap` off leaves out when
/// they are all at their defaults. A curve control of another layout stops.
SharedPtr<IMap> convertTextureOutput(const SharedPtr<IMap>& map, StdTexoutGen& output, TimeValue t,
                                     bool alwaysWrap = true);

/// `map` through convertTextureOutput with the texture output at `texmap`'s reference `ref`; `map`
/// itself when there is none.
SharedPtr<IMap> wrapWithTextureOutput(const SharedPtr<IMap>& map, Texmap* texmap, int ref, TimeValue t,
                                      bool alwaysWrap);

/// Curve `index` of `control` as a render-core curve through the same points; none without the
/// control or that curve.
Optional<Curve> readCurve(ICurveCtl* control, int index);

/// `map`'s 3ds Max reference `index`; null when it has none there.
ReferenceTarget* getReference(ReferenceMaker* map, int index);

} // namespace Tulmar::Vantor
