#include "base/image/ExrLoader.h"
#include "platform/tulmar/tests/io/ResourceLimits.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tulmar::Vantor {
namespace {

using Testing::AddressSpaceCap;

/// Files made by hand, byte by byte, in hostile/ beside this test. Each but the first is refused from what its
/// header declares, before OpenEXR or the loader sizes a buffer from it.
Io::Path fixture(const char* name) {
    return Io::Path::fromNative((std::filesystem::path(EXR_HOSTILE_FIXTURES) / name).string());
}

TEST(ExrHostileFiles, AHandMadeWholeFileLoads) {
    // The fixtures' own layout, whole: one pixel of float R, G, B, so the refusals below come from what each
    // fixture changes.
    const Expected<ChannelImage> loaded = ExrLoader().load(fixture("one-pixel.vxr"));
    ASSERT_TRUE(loaded) << loaded.error().asUtf8();
    EXPECT_EQ(loaded->getFloatChannel(u"G").data()[0], 0.5f);
}

TEST(ExrHostileFiles, DeclaredSizesAreRefusedBeforeAnythingIsSized) {
    const String incomplete =
        u"File stores an incomplete image.\n\nIts data window declares more pixel data than the file holds.";
    const struct {
        const char* name;
        String error;
    } cases[] = {
        // OpenEXR itself would refuse the empty window with its own words.
        {"empty-data-window.vxr", u"File stores no pixel data.\n\nIts data window is defined empty."},
        // 321 bytes whose B44 line buffers OpenEXR would size at gigabytes: B44 keeps at least 14 bytes of 32.
        {"b44-huge-window.vxr", incomplete},
        // 1,000,000 × 16 raw float RGB: its 16-entry chunk table fits in the file, its 192 MB of pixels do not.
        {"raw-header-only.vxr", incomplete},
        // The second part declares 8000 × 8000 zip-compressed pixels of which the file holds none.
        {"two-parts-second-beyond.vxr", incomplete},
        // 121 bytes: tiles of 65536 × 65536 over one pixel, whose tile buffers OpenEXR sizes from the tile.
        {"tiled-huge-tiles.vxr",
         u"File stores an image too large to be opened.\n\nIts tiles are larger than the image they cover."},
        // A name of 40 characters needs the long-names flag of the version field.
        {"long-name-short-flag.vxr",
         u"File stores a damaged header.\n\nIts attributes do not follow the OpenEXR file format."},
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        Expected<ChannelImage> loaded = Unexpected(String());
        {
            const AddressSpaceCap cap(256u << 20);
            loaded = ExrLoader().load(fixture(name));
        }
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(),
                  u"Cannot operate with image file \"" + fixture(name).nativeStr() + u"\". " + error);
    }
}

} // namespace
} // namespace Tulmar::Vantor
