#pragma once

#include "base/image/ChannelImage.h"
#include "tulmar/io/ImageIterator.h"

namespace Tulmar::Vantor {

/// The pixels of one colour element of an image, for the base library's image writers: (R, G, B) with alpha 1
/// for an RGB element, (R, G, B, A) for an RGBA one. Refers to the channels, which must outlive it and stay
/// unchanged meanwhile.
class ElementImageIterator : public IImageIterator {
public:
    /// Stops for an element that is not RGB or RGBA or whose channels the image lacks.
    ElementImageIterator(const ChannelImage& image, const ElementInfo& element);

    Pixel getResolution() const override { return mWindow.size(); }
    RgbAlpha getPixel(i32 x, i32 y) const override;
    bool hasAlpha() const override { return mLanes[3] != nullptr; }

private:
    const f32* mLanes[4] = {};
    Bucket mWindow;
};

} // namespace Tulmar::Vantor
