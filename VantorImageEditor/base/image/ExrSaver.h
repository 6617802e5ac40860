#pragma once

#include "base/image/ChannelImage.h"

namespace Tulmar::Vantor {

/// Writes a ChannelImage as a layered EXR file. The file is written beside the target under a temporary name and
/// renamed over it only once complete, so a failed save leaves the previous file as it was.
class ExrSaver : public ChannelImage::ISaver {
public:
    /// Bit 0: encode with several OpenEXR threads.
    explicit ExrSaver(const u32 flags = 0)
        : mFlags(flags) {}

    Expected<void> save(const ChannelImage& image, const Io::Path& path) override;

private:
    u32 mFlags;
};

} // namespace Tulmar::Vantor
