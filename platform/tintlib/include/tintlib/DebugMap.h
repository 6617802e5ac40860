#pragma once

#include "tulmar/data/GroupObject.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Shows a property of the shading point as a colour, at points of a host application's shade context only (kind code
/// 38; black elsewhere). Ids (mesh component, primitive, source node) show as the colour of their attribute-key hash,
/// the material id as the hash of its name; normals as (1 + n) / 2; the pixel-to-world ratio l as (l, l / 100,
/// log200 l floored at -20); the wire colour is the "shadLib.wireCol" attribute (black without one). The alpha is
/// always 1.
class DebugMap : public IMap {
public:
    enum class Mode : i32 {
        PRIMITIVE_TYPE = 0,
        MESH_COMPONENT = 1,
        MATERIAL_ID = 2,
        PRIMITIVE_ID = 3,
        SOURCE_NODE = 4,
        D_UVW = 5,
        ABS_D_UVW = 6,
        PIXEL_TO_WORLD = 7,
        WORLD_POSITION = 8,
        SHADING_NORMAL = 9,
        GEOMETRY_NORMAL = 10,
        DOT_PRODUCT_SHADING = 11,
        Z_DEPTH = 12,
        BACKSIDE_HIT = 13,
        TANGENT = 14,
        OBJECT_SPACE_NORMAL = 15,
        OBJECT_GRADIENT = 16,
        WIRE_COLOR = 17,
        UVW = 18,
    };

    struct DebugMapData : DataObjects::Group<DebugMapData> {
        DataObjects::PropertyLocator<Mode> mode{*this, u"mode"};
        DataObjects::PropertyLocator<i32> uvwChannel{*this, u"uvwChannel"};
    };

    DebugMapData& data() { return mData; }
    const DebugMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// The colour of the point under the prepared mode.
    Rgb modeColor(const IShadeContext& context) const;

    DebugMapData mData;
    mutable Mode mMode = Mode::PRIMITIVE_TYPE;
    mutable i32 mUvwChannel = 0;
};

/// The names under which the modes are registered ("primitiveType" … "uvw"), in value order.
const Stack<std::pair<String, DebugMap::Mode>>& debugMapModeNames();

} // namespace Tulmar
