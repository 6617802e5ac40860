// Plug-in code includes the SDK through one header: every part of it must compile together.
#include <max.h>

#include <gtest/gtest.h>

TEST(UmbrellaHeader, DeclaresTheWholeSdk) {
    EXPECT_EQ(XREFMATERIAL_CLASS_ID, Class_ID(0x272c0d4b, 0x432a414b));
}
