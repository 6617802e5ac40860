/*
 * Builds the state that stands for one material slot of a node: its source, colour, displacement
 * and ray visibility, gathered into one value that can be compared with other slots.
 */
#include "VantorMax/parsers/DisplacementCollection.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/MtlConverterSteps.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/DisplacementMod/DisplacementMod.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Levels this close to 0 displace nothing.
constexpr f32 NO_LEVEL = 0.000001f;

} // namespace

MtlState buildNodeDisplacement(INode* node, ::Mtl* material, ::Mtl* displacementSource,
                               const Optional<Rgb> overrideColour, const TimeValue t, DisplacementCache& cache) {
    MtlState state;
    state.source = material != nullptr ? OpaqueHandle::of(material) : OpaqueHandle::of(node);
    // With a material present the colour stays out of the state, so it does not separate nodes
    // that share the material.
    if (overrideColour && material == nullptr) {
        state.colour = *overrideColour;
    }
    state.displacement = cache.get(displacementSource, t);
    const Stack<Modifier*> modifiers = findModifiers(node, DisplacementMod::CLASS_ID);
    if (!modifiers.empty()) {
        // Runs after the material's settings are in place, and edits only the state's copy of
        // them.
        applyDisplacementModifier(*modifiers[0], t, state.displacement);
    }
    // Both levels must be near 0: levels of -1 and 0 keep the map.
    if (std::abs(state.displacement.minLevel) < NO_LEVEL && std::abs(state.displacement.maxLevel) < NO_LEVEL) {
        state.displacement.map = nullptr;
    }
    state.visibility = nodeRayVisibility(*node, t);
    return state;
}

} // namespace Tulmar::Vantor
