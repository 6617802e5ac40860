/*
 * Shows shading data as colours, one quantity per mode. prepareForRendering caches the mode and
 * the UVW channel, evalColorImpl asks modeColor for the colour, and mono is derived from that
 * result. Ids and names are hashed into colours, normals are remapped to [0, 1], and other
 * quantities such as positions and distances are written out unscaled, so they can be negative or
 * exceed 1.
 */
#include "tintlib/DebugMap.h"

#include "tulmar/core/Exception.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace Tulmar {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new mode needs an entry here and a case in modeColor.
const Stack<std::pair<String, DebugMap::Mode>>& debugMapModeNames() {
    using M = DebugMap::Mode;
    static const Stack<std::pair<String, M>> NAMES = {
        {u"primitiveType", M::PRIMITIVE_TYPE},
        {u"meshComponent", M::MESH_COMPONENT},
        {u"materialId", M::MATERIAL_ID},
        {u"primitiveId", M::PRIMITIVE_ID},
        {u"sourceNode", M::SOURCE_NODE},
        {u"dUvw", M::D_UVW},
        {u"absDUvw", M::ABS_D_UVW},
        {u"pixelToWorld", M::PIXEL_TO_WORLD},
        {u"worldPosition", M::WORLD_POSITION},
        {u"shadingNormal", M::SHADING_NORMAL},
        {u"geometryNormal", M::GEOMETRY_NORMAL},
        {u"dotProductShading", M::DOT_PRODUCT_SHADING},
        {u"zDepth", M::Z_DEPTH},
        {u"backsideHit", M::BACKSIDE_HIT},
        {u"tangent", M::TANGENT},
        {u"objectSpaceNormal", M::OBJECT_SPACE_NORMAL},
        {u"objectGradient", M::OBJECT_GRADIENT},
        {u"wireColor", M::WIRE_COLOR},
        {u"uvw", M::UVW},
    };
    return NAMES;
}


void DebugMap::prepareForRendering() const {
    mMode = mData.get(mData.mode);
    mUvwChannel = mData.get(mData.uvwChannel);
}

namespace {

/// The colour of a hash: its three low bytes as red, green and blue.
Rgb hashColor(const u64 h) {
    constexpr f32 BYTE = 0.003921569f;
    // The factor is 1/255, so hash 0x00ff80 gives red 0.502, green 1 and blue 0.
    return Rgb(f32(h & 255) * BYTE, f32((h >> 8) & 255) * BYTE, f32((h >> 16) & 255) * BYTE);
}

/// The id colour of a 64-bit value: its eight bytes, least significant first, through the attribute-key hash.
Rgb idColor(const u64 x) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) {
        // Shifting the bytes out, instead of copying memory, gives the same hash and colour on
        // hosts of either byte order.
        bytes[i] = char((x >> (8 * i)) & 255);
    }
    return hashColor(Vantor::hashCoreAttributeKey(std::string_view(bytes, 8)));
}

// Maps components from [-1, 1] to [0, 1], so a normal along +Z becomes (0.5, 0.5, 1).
Rgb normalColor(const Dir& n) {
    return Rgb((1.f + n.x) * 0.5f, (1.f + n.y) * 0.5f, (1.f + n.z) * 0.5f);
}

Rgb gray(const f32 v) {
    return Rgb(v, v, v);
}

Rgb vectorColor(const Dir& d) {
    return Rgb(d.x, d.y, d.z);
}

} // namespace

RgbAlpha DebugMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    Rgb color;
    // Contexts of another kind skip modeColor and keep the default Rgb; alpha is 1 either way.
    if (context.kindCode() == IShadeContext::HOST_CONTEXT_CODE) {
        color = modeColor(context);
    }
    color.a = 1.f;
    return {color, 1.f};
}

Rgb DebugMap::modeColor(const IShadeContext& context) const {
    const Rgb RED(1.f, 0.f, 0.f);
    const Pos p = context.position();
    const Pos camera = context.ray().origin;
    switch (mMode) {
    case Mode::PRIMITIVE_TYPE:
        return context.primitiveRecord() ? Rgb(0.f, 1.f, 0.f) : RED;
    case Mode::MESH_COMPONENT: {
        const i32 component = context.meshComponent();
        // A negative component is shown as red instead of being hashed.
        return component >= 0 ? idColor(u64(i64(component))) : RED;
    }
    case Mode::MATERIAL_ID: {
        const String name = context.materialName();
        std::string bytes;
        for (const char16_t unit : name.units()) {
            // Each UTF-16 unit goes in low byte first, so the letter A adds 0x41 and then 0x00.
            // The colour thus depends on the name alone and not on the host's byte order.
            bytes.push_back(char(unit & 255));
            bytes.push_back(char(unit >> 8));
        }
        return hashColor(Vantor::hashCoreAttributeKey(std::string_view(bytes)));
    }
    case Mode::PRIMITIVE_ID:
        return idColor(u64(i64(context.primitiveIndex())));
    case Mode::SOURCE_NODE:
        return idColor(context.instanceId());
    case Mode::D_UVW:
        return vectorColor(context.uvwDerivative(mUvwChannel));
    case Mode::ABS_D_UVW:
        return gray(length(context.uvwDerivative(mUvwChannel)));
    case Mode::PIXEL_TO_WORLD: {
        // Blue is the ratio's logarithm to base 200, floored at -20.
        const f32 l = context.pixelToWorldRatio();
        // A ratio of 200 gives (200, 2, 1). At ratio 0 the logarithm is minus infinity, and the
        // floor makes it -20.
        return Rgb(l, l * 0.01f, std::max(std::log(l) * 0.18873917f, -20.f));
    }
    case Mode::WORLD_POSITION:
        return Rgb(p.x, p.y, p.z);
    case Mode::SHADING_NORMAL:
        return normalColor(context.normal(0));
    case Mode::GEOMETRY_NORMAL:
        return normalColor(context.normal(2));
    case Mode::DOT_PRODUCT_SHADING:
        // The absolute value makes both sides of a surface look alike: 1 when seen head-on, 0 at a
        // grazing angle.
        return gray(std::abs(dot(context.normal(0), normalize(offset(p, camera)))));
    case Mode::Z_DEPTH:
        // This is the straight distance to the ray's origin, not the depth along a viewing axis.
        return gray(length(offset(camera, p)));
    case Mode::BACKSIDE_HIT:
        return context.backFace() ? Rgb(1.f, 1.f, 1.f) : Rgb(0.f, 0.f, 0.f);
    case Mode::TANGENT:
        return vectorColor(normalize(context.tangentFrame(mUvwChannel)[0]));
    case Mode::OBJECT_SPACE_NORMAL:
        return normalColor(normalize(context.toObject().transform(context.normal(0))));
    case Mode::OBJECT_GRADIENT: {
        const StaticArray<Dir, 2> g = context.gradients();
        return Rgb(1.f - g[0].x, 1.f - g[1].x, 0.f);
    }
    case Mode::WIRE_COLOR: {
        // The key is hashed once, on first use, and not for each shaded point. A point without the
        // attribute is drawn black.
        static const u64 WIRE_COLOR_KEY = Vantor::hashCoreAttributeKey(Vantor::CoreAttributeKeys::WIRE_COLOR);
        if (const auto* wire = context.attribute<StaticArray<f32, 4>>(WIRE_COLOR_KEY)) {
            return Rgb((*wire)[0], (*wire)[1], (*wire)[2]);
        }
        return Rgb(0.f, 0.f, 0.f);
    }
    case Mode::UVW: {
        const Pos uvw = context.uvw(mUvwChannel);
        return Rgb(uvw.x, uvw.y, uvw.z);
    }
    }
    // Reached only when mMode holds a value that none of the cases handles, since each case
    // returns.
    TULMAR_STOP();
}

MonoAlpha DebugMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return {evalColorImpl(context, cache).color.mono(), 1.f};
}

Dir DebugMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
