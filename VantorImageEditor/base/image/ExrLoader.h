#pragma once

#include "base/image/ChannelImage.h"

namespace Tulmar::Vantor {

/// Reads a layered EXR file into a ChannelImage; every failure comes back as the user's error text.
class ExrLoader : public ChannelImage::ILoader {
public:
    /// Bit 0: decode with several OpenEXR threads.
    explicit ExrLoader(const u32 flags = 0)
        : mFlags(flags) {}

    Expected<ChannelImage> load(const Io::Path& path) override;

private:
    u32 mFlags;
};

} // namespace Tulmar::Vantor
