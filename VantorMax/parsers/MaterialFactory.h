#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/MaterialHandle.h"

namespace Tulmar::Vantor {

class RenderParams;

/// Turns 3ds Max materials into render-core materials.
class MaterialFactory {
public:
    /// The render-core material for `material` (null: the default material) as `node` shows it, with the override
    /// colour of a wire-colour material when given; never empty.
    static SharedPtr<IMaterialHandle> convertMaterial(Mtl* material, RayVisibility visibility, INode* node,
                                                      Optional<Rgb> overrideColour);
};

/// The material state of one slot of `node`: its material `material` (or the node itself), the displacement of
/// `displacementSource` with the node's displacement modifier over it, and the node's ray visibility.
MtlState buildNodeDisplacement(INode* node, Mtl* material, Mtl* displacementSource, Optional<Rgb> overrideColour,
                               TimeValue t);

/// Whether `material` keeps its own look under the render's material override.
bool isPreservedUnderOverride(const RenderParams& params, Mtl* material);

} // namespace Tulmar::Vantor
