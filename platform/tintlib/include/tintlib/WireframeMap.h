#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

#include <limits>

namespace Tulmar {

/// Draws the edges and vertices of the shaded triangles over a base input. A point is on an edge when its smallest
/// barycentric coordinate is below the edge width and on a vertex when its largest is above 1 minus the vertex
/// width; the widths are the screen ones (in hundredths of the triangle) or, with WORLD, the world ones divided by
/// the point's pixel-to-world ratio over 100. Vertices are drawn over edges. allEdges is kept for the renderer:
/// every triangle edge is drawn.
class WireframeMap : public IMap {
public:
    enum class WidthSpace : i32 { SCREEN = 0, WORLD = 1 };

    struct WireframeMapData : DataObjects::Group<WireframeMapData> {
        DataObjects::PropertyLocator<ColorOrMap> baseMap{
            *this, u"baseMap", DataObjects::DefaultValue(ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f)))};
        DataObjects::PropertyLocator<ColorOrMap> edgeMap{
            *this, u"edgeMap", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 0.f, 0.f, 0.f)))};
        DataObjects::PropertyLocator<ColorOrMap> verticesMap{
            *this, u"verticesMap", DataObjects::DefaultValue(ColorOrMap(Rgb(0.f, 1.f, 0.f, 0.f)))};
        DataObjects::PropertyLocator<WidthSpace> useWorldSpace{*this, u"useWorldSpace"};
        DataObjects::PropertyLocator<bool> showVertices{*this, u"showVertices"};
        DataObjects::PropertyLocator<bool> showEdges{*this, u"showEdges", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<bool> allEdges{*this, u"allEdges"};
        DataObjects::PropertyLocator<f32> edgeWidthWorld{
            *this, u"edgeWidthWorld", DataObjects::DefaultValue(1.f),
            DataObjects::ClampToRange(0.f, std::numeric_limits<f32>::infinity())};
        DataObjects::PropertyLocator<f32> edgeWidthScreen{*this, u"edgeWidthScreen", DataObjects::DefaultValue(0.3f),
                                                          DataObjects::ClampToRange(0.f, 99.f)};
        DataObjects::PropertyLocator<f32> vertexWidthWorld{
            *this, u"vertexWidthWorld", DataObjects::DefaultValue(1.f),
            DataObjects::ClampToRange(0.f, std::numeric_limits<f32>::infinity())};
        DataObjects::PropertyLocator<f32> vertexWidthScreen{
            *this, u"vertexWidthScreen", DataObjects::DefaultValue(0.3f), DataObjects::ClampToRange(0.f, 99.f)};
        /// Kept for the renderer: the gradient from the edge and vertex colours towards the base is not drawn here.
        DataObjects::PropertyLocator<f32> falloff{*this, u"falloff", DataObjects::ClampToRange(0.f, 1.f)};
    };

    WireframeMapData& data() { return mData; }
    const WireframeMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    const PreparedColorOrMap& layerAt(const IShadeContext& context) const;

    WireframeMapData mData;
    mutable PreparedColorOrMap mBase;
    mutable PreparedColorOrMap mEdge;
    mutable PreparedColorOrMap mVertex;
    mutable bool mWorld = false;
    mutable bool mShowEdges = true;
    mutable bool mShowVertices = false;
    mutable f32 mEdgeWidth = 0.f;
    mutable f32 mVertexWidth = 0.f;
};

} // namespace Tulmar
