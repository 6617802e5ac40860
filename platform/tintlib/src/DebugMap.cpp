#include "tintlib/DebugMap.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(DebugMap::DebugMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<DebugMap::Mode>(debugMapModeNames());
            return DataObjects::registerNativeGroup<DebugMap::DebugMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<DebugMap>();
    return true;
}();

} // namespace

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

SharedPtr<DebugMap> makeSharedDebugMap() {
    return makeShared<DebugMap>();
}

void DebugMap::prepareForRendering() const {
    mMode = mData.get(mData.mode);
    mUvwChannel = mData.get(mData.uvwChannel);
}

RgbAlpha DebugMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    Rgb color;
    if (mMode == Mode::WIRE_COLOR) {
        static const u64 WIRE_COLOR_KEY = Vantor::hashCoreAttributeKey(Vantor::CoreAttributeKeys::WIRE_COLOR);
        if (const auto* wire = context.attribute<StaticArray<f32, 4>>(WIRE_COLOR_KEY)) {
            color = Rgb((*wire)[0], (*wire)[1], (*wire)[2]);
        }
    } else if (mMode == Mode::UVW) {
        const Pos uvw = context.uvw(mUvwChannel);
        color = Rgb(uvw.x, uvw.y, uvw.z);
    }
    color.a = 1.f;
    return {color, 1.f};
}

MonoAlpha DebugMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return {evalColorImpl(context, cache).color.mono(), 1.f};
}

Dir DebugMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
