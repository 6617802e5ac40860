#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/Attributes.h"

#include <utility>

namespace Tulmar::Vantor {

/// How a material displaces its node's mesh, as far as it shapes the exported geometry.
struct DisplacementSettings {
    Texmap* map = nullptr;
    f32 minLevel = 0.f;
    f32 maxLevel = 0.f;
    f32 waterLevel = 0.f;
    bool coreFlagA = true;
    bool coreFlagB = true;
    u8 vectorMode = 0;
    i32 uvChannel = -1;
    bool vectorFlag = true;
    f32 vectorScale = 1.f;
    /// A per-node tessellation override (size type, size), when `hasSizeOverride` is set. Kept as plain fields, so
    /// that the states travel as plain bytes.
    bool hasSizeOverride = false;
    i32 sizeType = 0;
    f32 size = 0.f;
};

/// Which rays see a node.
struct RayVisibility {
    bool direct = true;
    bool reflect = true;
    bool refract = true;
    bool gi = true;
    f32 nodeVisibility = 1.f;
};

/// The rays that see `node` by its render flags, and its visibility at `t`.
RayVisibility visibilityOf(INode& node, TimeValue t);

/// The parts of one material slot of an exported mesh that shape its geometry, and the key of a converted node
/// material: equal states mean one converted material and one shared mesh.
struct MtlState {
    /// The node's material, or the node itself when it has none.
    OpaqueHandle source;
    /// The override colour of a node without material, else (-1000, -1000, -1000, -1000).
    Rgb colour{-1000.f, -1000.f, -1000.f, -1000.f};
    DisplacementSettings displacement;
    RayVisibility visibility;
};

/// Displacement amounts closer than this are taken as equal.
inline constexpr f32 DISPLACEMENT_TOLERANCE = 1e-4f;

/// Whether two displacements build the same geometry: the map by identity (two null maps end the comparison), the
/// levels within the tolerance, the rest exactly.
bool sameDisplacement(const DisplacementSettings& a, const DisplacementSettings& b);

/// Whether two lists of material states build the same geometry: entry i of the longer list against entry i modulo
/// the other's count. Two empty lists are the same; exactly one empty list is not.
bool sameDisplacements(const Stack<MtlState>& a, const Stack<MtlState>& b);

/// A strict order of the fields that two states compare exactly (unordered floats as one value): the key of
/// ordered maps of states. The two tolerant displacement levels are left to `levelsNear`, matched within the
/// states that one key holds.
bool exactStateLess(const MtlState& a, const MtlState& b);

/// The two displacement levels are within the tolerance (or there is no displacement map).
bool levelsNear(const DisplacementSettings& a, const DisplacementSettings& b);

/// The list as the attribute "max.internal.mtlState" holds it: the records' bytes one after another.
AttributeValue encodeMtlStates(const Stack<MtlState>& states);
/// The list an attribute holds; nothing when it holds no such list.
Optional<Stack<MtlState>> decodeMtlStates(const AttributeValue& value);

} // namespace Tulmar::Vantor
