#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "vantor/scene/MaterialHandle.h"

namespace Tulmar::Vantor {

class RenderParams;

/// The rays that see `node` (its primary and secondary visibility and its shadow casting) and its visibility at `t`.
RayVisibility nodeRayVisibility(INode& node, TimeValue t);

/// `handle` as a node with `visibility` shows it: itself when every ray sees the node, else wrapped in a ray
/// switcher that hides it from the rays that do not.
SharedPtr<IMaterialHandle> selectSharedOrBuild(SharedPtr<IMaterialHandle> handle, const RayVisibility& visibility);

/// Whether `texmap` is a falloff map in Fresnel mode, which the slot `slotName` cannot reproduce; such a map is
/// reported against `object` (unless in a preview).
bool warnFalloffFresnel(Texmap* texmap, const String& slotName, const String& materialName,
                        const RenderParams& renderer, Animatable* object);

/// Reports a problem of material conversion against `object`, unless a material-editor preview renders.
void reportMaterialProblem(const RenderParams& renderer, Animatable* object, i32 kind, const String& text);

} // namespace Tulmar::Vantor
