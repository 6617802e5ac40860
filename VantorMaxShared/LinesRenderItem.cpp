#include "VantorMaxShared/LinesRenderItem.h"

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;

void LinesRenderItem::Realize(DrawContext& dc) {
    if (isOwnersView(dc, mOwner)) {
        return;
    }
    if (updateColor(dc)) {
        SetFlags(1);
    }
    // Every vertex gets the colour, also when the owner rebuilt its lines since the colour last
    // changed: lines added in another colour would otherwise keep it. The vertices hold the packed
    // colour, so what is drawn is exactly its 8-bit channels.
    const DWORD packed = packItemColor(*cachedColor());
    const AColor color(float((packed >> 16) & 0xFF) / 255.f, float((packed >> 8) & 0xFF) / 255.f,
                       float(packed & 0xFF) / 255.f, 1.f);
    for (Segment& segment : mSegments) {
        segment.ca = color;
        segment.cb = color;
    }
    SplineRenderItem::Realize(dc);
}

void LinesRenderItem::Display(DrawContext& dc) {
    if (isOwnersView(dc, mOwner)) {
        return;
    }
    if (mItemFlags & NO_SCALE) {
        Matrix3 world = dc.GetWorldMatrix();
        world.NoScale();
        dc.SetWorldMatrix(world);
    }
    SplineRenderItem::Display(dc);
}

} // namespace Tulmar::Vantor
