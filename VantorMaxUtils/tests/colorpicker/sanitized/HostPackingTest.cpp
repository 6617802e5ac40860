// Built with the float-to-integer conversion check of the undefined-behaviour sanitizer, which stops the program at
// a conversion out of range: such a conversion cannot pass unseen here (x86 happens to give 0 for it).

#include "VantorMaxUtils/ColorPicker/PickerColors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar::Vantor {
namespace {

TEST(HostPacking, OutOfRangeChannelsWrapAndThoseBeyondAnIntegerGiveNothing) {
    // (integer)(x × 255 + 0.5), its low 8 bits: 1.5 gives 383, -0.5 gives -127 (0x...81). NaN and values whose
    // product passes the int range (a multiple of 256 there) give 0.
    const struct {
        f32 value;
        DWORD byte;
    } cases[] = {
        {1.5f, 383 & 0xFF}, {-0.5f, 0x81}, {NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {1e30f, 0}, {-1e30f, 0},
        // 8421505 × 255 is just past 2^31.
        {8421505.f, 0},
    };
    for (const auto& [value, byte] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(hostPacking(AColor(value, 0.f, value, 1.f)), byte | (byte << 16));
    }
}

} // namespace
} // namespace Tulmar::Vantor
