/*
 * Looks up an element's three or four channel planes once, at construction, so that each pixel
 * read only indexes raw pointers.
 */
#include "base/image/ElementImageIterator.h"

#include "base/image/ElementNames.h"

namespace Tulmar::Vantor {

ElementImageIterator::ElementImageIterator(const ChannelImage& image, const ElementInfo& element)
    : mWindow(image.getDataWindow()) {
    TULMAR_ASSERT(element.kind == ElementInfo::RGB || element.kind == ElementInfo::RGBA);
    const i32 lanes = element.kind == ElementInfo::RGB ? 3 : 4;
    for (i32 lane = 0; lane < lanes; ++lane) {
        const FloatChannel& channel =
            image.getFloatChannel(ElementNames::channelName(element.name, ElementNames::RGBA_COMPONENTS[lane]));
        // getPixel steps through every plane by the window's width, so a plane of another size
        // would be misread.
        TULMAR_ASSERT(channel.getWidth() == u32(mWindow.width()) && channel.getHeight() == u32(mWindow.height()));
        mLanes[lane] = channel.data();
    }
}

RgbAlpha ElementImageIterator::getPixel(const i32 x, const i32 y) const {
    // Widened before multiplying to avoid 32-bit overflow; at width 100, (5, 2) gives 205.
    const i64 i = i64(mWindow.width()) * y + x;
    const f32 alpha = mLanes[3] ? mLanes[3][i] : 1.f;
    return {Rgb(mLanes[0][i], mLanes[1][i], mLanes[2][i], alpha), alpha};
}

} // namespace Tulmar::Vantor
