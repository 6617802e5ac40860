/*
 * Keeps marker points and colours in two parallel arrays, which Realize copies into vertex buffers
 * when mDirty is set and Display draws from there, while the legacy window methods read the arrays
 * directly.
 */
#include "VantorMaxShared/CustomMarkerRenderItem.h"

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;

void CustomMarkerRenderItem::addMarker(const Point3& at, const AColor& color) {
    mPoints.push_back(at);
    mColors.push_back(color);
    mDirty = true;
}

void CustomMarkerRenderItem::clearMarkers() {
    mPoints.clear();
    mColors.clear();
    mDirty = true;
}

void CustomMarkerRenderItem::Realize(DrawContext&) {
    if (!mDirty) {
        return;
    }
    // Vertex i takes its position from stream 0 and its colour from stream 1, which works because
    // addMarker grows both arrays together.
    mStreams.assign(2, VertexBufferHandle());
    mStreams[0].Initialize(sizeof(Point3), mPoints.size(), mPoints.data());
    mStreams[1].Initialize(sizeof(AColor), mColors.size(), mColors.data());
    mDirty = false;
}

void CustomMarkerRenderItem::Display(DrawContext& dc) {
    // Covers both an item not yet realized and one realized without markers.
    if (mStreams.empty() || mStreams[0].GetNumberOfVertices() == 0) {
        return;
    }
    VirtualDevice& device = dc.GetVirtualDevice();
    device.SetStreams(&mStreams);
    device.SetIndexBuffer(nullptr);
    device.DrawPrimitive(PrimitivePointList, 0, mStreams[0].GetNumberOfVertices());
    device.SetStreams(nullptr);
}

void CustomMarkerRenderItem::drawMarkers(GraphicsWindow& gw) const {
    gw.startMarkers();
    for (size_t i = 0; i < mPoints.size(); ++i) {
        Point3 at = mPoints[i];
        gw.setColor(LINE_COLOR, mColors[i].r, mColors[i].g, mColors[i].b);
        gw.marker(&at, DOT_MRKR);
    }
    gw.endMarkers();
}

bool CustomMarkerRenderItem::hitTestMarkers(GraphicsWindow& gw) const {
    // The window keeps its hit code between draws, so an earlier hit would be reported again
    // without this reset.
    gw.clearHitCode();
    drawMarkers(gw);
    return gw.checkHitCode() != FALSE;
}

} // namespace Tulmar::Vantor
