/*
 * Compares, orders and serialises the material states that decide whether converted materials and
 * meshes can be shared. Equality has two parts: most fields must match exactly, while the two
 * displacement levels may differ by a small tolerance. A tolerant test cannot give a strict order,
 * so exactStateLess leaves the levels out and levelsNear checks them afterwards among states with
 * the same key. The encode and decode pair moves a list of states through an attribute as raw
 * bytes.
 */
#include "VantorMax/parsers/MtlState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace Tulmar::Vantor {

namespace {

/// A float as a value that orders strictly: every NaN is one value, after all numbers.
std::pair<bool, f32> ordered(const f32 value) {
    // A NaN compares false with everything, itself included, which would break the strict order
    // that sorted containers rely on. The flag puts NaN last and the fixed 0 makes all NaNs equal.
    return std::isnan(value) ? std::pair(true, 0.f) : std::pair(false, value);
}

/// Without a map nothing else of a displacement counts.
auto exactFields(const DisplacementSettings& given) {
    static const DisplacementSettings none;
    // Settings without a map are swapped for the defaults, so leftover values in unused fields
    // cannot split equal states.
    const DisplacementSettings& d = given.map != nullptr ? given : none;
    // Size type and size count only with an override set. minLevel and maxLevel are left out on
    // purpose of the key: they are compared with a tolerance elsewhere.
    return std::tuple(d.map == nullptr ? 0 : 1, reinterpret_cast<uintptr_t>(d.map), ordered(d.waterLevel), d.coreFlagA,
                      d.coreFlagB, d.vectorMode, d.uvChannel, d.vectorFlag, ordered(d.vectorScale), d.hasSizeOverride,
                      d.hasSizeOverride ? d.sizeType : 0, ordered(d.hasSizeOverride ? d.size : 0.f));
}

// The negated test also accepts a NaN difference, such as that of two equal infinities. Nearness
// does not carry over: 0, 0.00008 and 0.00016 are near in neighbouring pairs, but the first and
// last are not.
bool near(const f32 a, const f32 b) {
    return !(std::fabs(a - b) > DISPLACEMENT_TOLERANCE);
}

/// Calls `compare` for entry i of the longer list against entry i modulo each count; false on the first false.
template <typename Compare> bool allPairs(const Stack<MtlState>& a, const Stack<MtlState>& b, Compare compare) {
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    // With 3 and 2 entries the pairs are (0,0), (1,1) and (2,0). The early return above keeps the
    // modulo from dividing by zero.
    const i32 n = std::max(a.size(), b.size());
    for (i32 i = 0; i < n; ++i) {
        if (!compare(a[i % a.size()].displacement, b[i % b.size()].displacement)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool sameDisplacement(const DisplacementSettings& a, const DisplacementSettings& b) {
    if (a.map != b.map) {
        return false;
    }
    if (a.map == nullptr) {
        return true;
    }
    return near(a.minLevel, b.minLevel) && near(a.maxLevel, b.maxLevel) && exactFields(a) == exactFields(b);
}

bool sameDisplacements(const Stack<MtlState>& a, const Stack<MtlState>& b) {
    return allPairs(a, b, sameDisplacement);
}

bool exactStateLess(const MtlState& a, const MtlState& b) {
    // The source tells most states apart (a node without material is its own source): the other fields are
    // gathered only for two states of one source.
    const auto source = [](const MtlState& s) { return std::pair(uintptr_t(s.source.pointer()), s.source.typeHash()); };
    if (source(a) != source(b)) {
        return source(a) < source(b);
    }
    const auto exact = [](const MtlState& s) {
        const RayVisibility& v = s.visibility;
        return std::tuple(ordered(s.colour.r), ordered(s.colour.g), ordered(s.colour.b), v.direct, v.reflect, v.refract,
                          v.gi, ordered(v.nodeVisibility), exactFields(s.displacement));
    };
    return exact(a) < exact(b);
}

// Looks only at the map of `a`, so both states must already agree on the map, as states under one
// exactStateLess key do.
bool levelsNear(const DisplacementSettings& a, const DisplacementSettings& b) {
    return a.map == nullptr || (near(a.minLevel, b.minLevel) && near(a.maxLevel, b.maxLevel));
}

static_assert(std::is_trivially_copyable_v<MtlState>, "material states travel as plain bytes");

// The bytes include raw pointers such as the displacement map, so they have meaning only within
// the running process.
AttributeValue encodeMtlStates(const Stack<MtlState>& states) {
    Stack<Byte> bytes;
    bytes.resize(states.size() * i32(sizeof(MtlState)));
    if (!states.empty()) {
        std::memcpy(bytes.data(), states.data(), bytes.size());
    }
    return AttributeValue(AttributeType::RECORD, std::move(bytes));
}

Optional<Stack<MtlState>> decodeMtlStates(const AttributeValue& value) {
    // The size must be a whole number of records. An empty record passes and decodes to an empty
    // list, not to NONE.
    if (value.type() != AttributeType::RECORD || value.bytes().size() % i32(sizeof(MtlState)) != 0) {
        return NONE;
    }
    Stack<MtlState> states;
    states.resize(value.bytes().size() / i32(sizeof(MtlState)));
    if (!states.empty()) {
        std::memcpy(static_cast<void*>(states.data()), value.bytes().data(), value.bytes().size());
    }
    return states;
}

RayVisibility visibilityOf(INode& node, const TimeValue t) {
    RayVisibility visibility;
    visibility.direct = node.GetPrimaryVisibility() != FALSE;
    // One node flag governs both reflection and refraction.
    visibility.reflect = visibility.refract = node.GetSecondaryVisibility() != FALSE;
    visibility.gi = node.CastShadows() != 0;
    visibility.nodeVisibility = node.GetVisibility(t);
    return visibility;
}

} // namespace Tulmar::Vantor
