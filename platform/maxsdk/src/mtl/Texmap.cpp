/*
 * Builds two default operations for texture maps on top of EvalColor: a single grey value, and a
 * bitmap filled by sampling the unit UV square.
 */
#include "maxsdk/Texmap.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/ShadeContextPoint.h"

#include <vector>

// Plain average without alpha: (0.9, 0.3, 0) gives 0.4.
float Texmap::EvalMono(ShadeContext& sc) {
    const AColor c = EvalColor(sc);
    return (c.r + c.g + c.b) * (1.f / 3.f);
}

void Texmap::RenderBitmap(const TimeValue t, Bitmap* bm, const float, const BOOL) {
    if (!bm || bm->Width() <= 0 || bm->Height() <= 0) {
        return;
    }
    MaxStandIn::PointShadeContext sc;
    sc.time = t;
    Interval valid = FOREVER;
    // The map must be updated and its files loaded before the first EvalColor.
    Update(t, valid);
    LoadMapFiles(t);
    std::vector<BMM_Color_fl> row(size_t(bm->Width()));
    for (int y = 0; y < bm->Height(); ++y) {
        for (int x = 0; x < bm->Width(); ++x) {
            // Samples pixel centres and flips v, as bitmap rows run downwards: in a bitmap 4 high,
            // row 0 has v = 1 - 0.125 = 0.875.
            const Point3 uvw((float(x) + 0.5f) / float(bm->Width()), 1.f - (float(y) + 0.5f) / float(bm->Height()),
                             0.f);
            sc.point = uvw;
            sc.setUVW(uvw);
            const AColor c = EvalColor(sc);
            row[size_t(x)] = BMM_Color_fl{c.r, c.g, c.b, c.a};
        }
        bm->PutPixels(0, y, bm->Width(), row.data());
    }
}
