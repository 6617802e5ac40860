#pragma once

#include "max.h"
#include "maxsdk/Nitrous.h"

#include <vector>

namespace Tulmar::Vantor {

/// Markers (dots of scatter previews and point clouds) with one colour per point. The owner fills
/// the points; the vertex buffers are refilled at the next Realize after the points changed. The
/// same markers can be drawn and hit-tested through a legacy graphics window.
class CustomMarkerRenderItem : public MaxSDK::Graphics::Utilities::MarkerRenderItem {
public:
    void addMarker(const Point3& at, const AColor& color);
    void clearMarkers();
    size_t markerCount() const { return mPoints.size(); }

    void Realize(MaxSDK::Graphics::DrawContext& dc) override;
    void Display(MaxSDK::Graphics::DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return mPoints.size(); }

    /// Draws every marker as a dot through `gw`, each in its colour.
    void drawMarkers(GraphicsWindow& gw) const;
    /// Whether a marker lies in `gw`'s hit region (the window in pick mode).
    bool hitTestMarkers(GraphicsWindow& gw) const;

private:
    std::vector<Point3> mPoints;
    std::vector<AColor> mColors;
    bool mDirty = true;
    MaxSDK::Graphics::VertexBufferHandleArray mStreams;
};

} // namespace Tulmar::Vantor
