/*
 * Chooses one of three inputs, for vertices, edges or the base, from where the shading point lies
 * in its triangle. prepareForRendering() resolves the inputs and picks the width pair for the
 * chosen space; the evaluators then pass the layer found by layerAt() on to the matching helper.
 */
#include "tintlib/WireframeMap.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(WireframeMap::WireframeMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<WireframeMap::WidthSpace>(
                {{u"screen", WireframeMap::WidthSpace::SCREEN}, {u"world", WireframeMap::WidthSpace::WORLD}});
            return DataObjects::registerNativeGroup<WireframeMap::WireframeMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<WireframeMap>();
    return true;
}();

} // namespace

void WireframeMap::prepareForRendering() const {
    mBase = Detail::prepareColorOrMap(mData.get(mData.baseMap));
    mEdge = Detail::prepareColorOrMap(mData.get(mData.edgeMap));
    mVertex = Detail::prepareColorOrMap(mData.get(mData.verticesMap));
    mWorld = mData.get(mData.useWorldSpace) == WidthSpace::WORLD;
    mShowEdges = mData.get(mData.showEdges);
    mShowVertices = mData.get(mData.showVertices);
    mEdgeWidth = mWorld ? mData.get(mData.edgeWidthWorld) : mData.get(mData.edgeWidthScreen);
    mVertexWidth = mWorld ? mData.get(mData.vertexWidthWorld) : mData.get(mData.vertexWidthScreen);
}

// The returned reference points to a member of this map, so it must not outlive the map.
const PreparedColorOrMap& WireframeMap::layerAt(const IShadeContext& context) const {
    const Dir b = context.barycentrics();
    // In screen space widths are hundredths of a barycentric coordinate: an edge width of 5 gives
    // 0.05. In world space the pixel ratio divides as well, and its lower limit prevents a
    // division by zero.
    const f32 scale = mWorld ? 1.f / (100.f * std::max(context.pixelToWorldRatio(), 1e-6f)) : 0.01f;
    // One coordinate near 1 means a corner. This test precedes the edge test because a corner is
    // also close to two edges and would otherwise be drawn as an edge.
    if (mShowVertices && std::max({b.x, b.y, b.z}) > 1.f - mVertexWidth * scale) {
        return mVertex;
    }
    // The smallest coordinate falls to 0 on the nearest edge.
    if (mShowEdges && std::min({b.x, b.y, b.z}) < mEdgeWidth * scale) {
        return mEdge;
    }
    return mBase;
}

RgbAlpha WireframeMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(layerAt(context), context, cache);
}

MonoAlpha WireframeMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(layerAt(context), context, cache);
}

Dir WireframeMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(layerAt(context), context, cache);
}

} // namespace Tulmar
