#include "vantor/render/RenderStamp.h"

#include "tulmar/math/LineFontRenderer.h"
#include "vantor/props/ISettings.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr i32 PROP_RENDER_STAMP_TEXT = 149;
constexpr i32 PROP_RENDER_STAMP_USE = 180;
constexpr i32 PROP_RENDER_STAMP_SIZE = 200;

constexpr f32 CAPITAL_HEIGHT = 0.6f;
constexpr f32 MARGIN = 0.2f;

/// The distance from `p` to the segment from `a` to `b`.
f32 distanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 nearest = nearestOnSegment(p, a, b);
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

} // namespace

Optional<RenderStampRequest> RenderStampRequest::of(const ISettings& settings) {
    if (!settings.getProperty(PROP_RENDER_STAMP_USE).asBool()) {
        return NONE;
    }
    return RenderStampRequest{settings.getProperty(PROP_RENDER_STAMP_SIZE).asInt(),
                              settings.getProperty(PROP_RENDER_STAMP_TEXT).asString()};
}

RenderStamp::RenderStamp(const String& text, const i32 width, const i32 height)
    : mWidth(std::max(width, 0))
    , mHeight(std::max(height, 0)) {
    mInk.resize(mWidth * mHeight);
    const f32 size = f32(mHeight);
    // Band coordinates: x to the right, y up from the band's bottom edge, pixel centres at half units.
    LineFontRenderer::drawText(LineFontRenderer::getFont(), text, Vector2(MARGIN * size, MARGIN * size),
                               CAPITAL_HEIGHT * size, [this](const Vector2& from, const Vector2& to) {
                                   // A pixel whose centre lies within half a pixel of the stroke is covered, one a
                                   // pixel away is not.
                                   const i32 x0 = std::max(i32(std::floor(std::min(from.x, to.x) - 1.f)), 0);
                                   const i32 x1 = std::min(i32(std::ceil(std::max(from.x, to.x) + 1.f)), mWidth);
                                   const i32 y0 = std::max(i32(std::floor(std::min(from.y, to.y) - 1.f)), 0);
                                   const i32 y1 = std::min(i32(std::ceil(std::max(from.y, to.y) + 1.f)), mHeight);
                                   for (i32 y = y0; y < y1; ++y) {
                                       for (i32 x = x0; x < x1; ++x) {
                                           const f32 d =
                                               distanceToSegment(Vector2(f32(x) + 0.5f, f32(y) + 0.5f), from, to);
                                           f32& ink = mInk[(mHeight - 1 - y) * mWidth + x];
                                           ink = std::max(ink, std::clamp(2.f - 2.f * d, 0.f, 1.f));
                                       }
                                   }
                               });
}

Rgb RenderStamp::at(const i32 x, const i32 y) const {
    const f32 ink = mInk[y * mWidth + x];
    return {ink, ink, ink, 1.f};
}

} // namespace Tulmar::Vantor
