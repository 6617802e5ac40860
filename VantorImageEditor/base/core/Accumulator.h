#pragma once

#include "base/image/ChannelImage.h"

#include <set>
#include <variant>

namespace Tulmar::Vantor {

/// Merges renders of one frame into a per-pixel weighted average of their float channels, summing the render
/// statistics and keeping the first image's metadata. Feed every image with `add`, then call `finish` and
/// `averageRaysPerSample`, and take `merged`.
class Accumulator {
public:
    /// One weight for every pixel, or the name of the image's float channel holding a weight per pixel.
    using Weight = std::variant<f32, String>;
    using Warning = Function<void(const String& text)>;

    Accumulator(String weightName, Warning warning);

    /// The image's data window must lie inside the first image's.
    void add(const Weight& weight, const ChannelImage& image);
    void finish();
    void averageRaysPerSample();

    ChannelImage& merged() { return mMerged; }

private:
    void initialise(const Weight& weight, const ChannelImage& image);
    void mergeMetadata(const ChannelImage& image);
    /// True when an attribute of `image` differs from the merged one; copies it when merged lacks it.
    bool mergeAttribute(const ChannelImage& image, const String& name);
    void warn(const String& text);

    ChannelImage mMerged;
    String mWeightName;
    Warning mWarning;
    std::set<String> mReported;
    i32 mCount = -1;
};

} // namespace Tulmar::Vantor
