/*
 * Draws a line of text as thick strokes over a plain background. Preparation turns the text into
 * line segments in units of the capital height and copies the colours and size. A single coverage
 * test then chooses between text and background colour, both for shading at an image position and
 * for filling a whole bitmap.
 */
#include "tintlib/TextMap.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/LineFontRenderer.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<TextMap::TextMapData>();
    Entity::registerClass<TextMap>();
    return true;
}();

} // namespace

BitmapImpl<Rgb> TextMap::fill(const i32 width, const i32 height) const {
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The coverage test needs the segments and colours, and a bitmap may be requested before any
    // rendering has prepared them.
    ensurePrepared();
    BitmapImpl<Rgb> image(width, height, Rgb(mBackground.r, mBackground.g, mBackground.b));
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            // Tests the pixel's centre.
            if (covers(Vector2(f32(x) + 0.5f, f32(y) + 0.5f))) {
                image(x, y) = Rgb(mTextColor.r, mTextColor.g, mTextColor.b);
            }
        }
    }
    return image;
}

void TextMap::prepareForRendering() const {
    mBackground = mData.get(mData.backgroundColor);
    mTextColor = mData.get(mData.textColor);
    // covers divides by the size, so it must be at least 1.
    mSize = f32(std::max(1, mData.get(mData.fontSize)));
    // Without this, preparing again would add to the strokes of the previous text.
    mSegments.clear();
    LineFontRenderer::drawText(LineFontRenderer::getFont(), mData.get(mData.text), Vector2(0.f, 0.f), 1.f,
                               [this](const Vector2& from, const Vector2& to) { mSegments.push({from, to}); });
}

bool TextMap::covers(const Vector2& position) const {
    // The line's baseline lies one and a half capital heights below the top edge, its start half a height in.
    const Vector2 p((position.x - 0.5f * mSize) / mSize, (1.5f * mSize - position.y) / mSize);
    if (p.x < -1.f || p.y < -1.f || p.y > 2.f) {
        return false;
    }
    // Strokes a tenth of the capital height wide, and at least a pixel.
    const f32 half = std::max(0.05f, 0.5f / mSize);
    return std::any_of(mSegments.begin(), mSegments.end(), [&](const std::pair<Vector2, Vector2>& segment) {
        // Measuring to the nearest point of the segment gives strokes round ends; comparing
        // squares saves a root.
        const Vector2 off = p - nearestOnSegment(p, segment.first, segment.second);
        return dot(off, off) <= half * half;
    });
}

RgbAlpha TextMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    const Rgb& shown = covers(context.imagePosition()) ? mTextColor : mBackground;
    return {Rgb(shown.r, shown.g, shown.b, 1.f), 1.f};
}

MonoAlpha TextMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    return {(covers(context.imagePosition()) ? mTextColor : mBackground).mono(), 1.f};
}

Dir TextMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
