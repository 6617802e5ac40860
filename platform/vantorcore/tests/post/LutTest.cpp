/*
 * Tests the parsing, lookup and loading of 3D colour tables in the ".cube" and ".3dl" formats.
 * Both sample texts describe the same rotation of the channels, so one set of expectations serves
 * the two parsers although their rows run in a different order. Parsers and loader answer with an
 * Expected, which is checked before the table in it is used.
 */
#include "vantor/post/Lut.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// A 2-point table whose output is (blue, red, green) of the input, so a swapped axis order shows.
constexpr const char* ROTATING_CUBE = "TITLE \"rotate\"\n"
                                      "# red changes fastest\n"
                                      "LUT_3D_SIZE 2\n"
                                      "0 0 0\n0 1 0\n0 0 1\n0 1 1\n1 0 0\n1 1 0\n1 0 1\n1 1 1\n";

/// The same table in 10-bit ".3dl" form, blue changing fastest.
constexpr const char* ROTATING_3DL = "0 1023\n"
                                     "0 0 0\n1023 0 0\n0 0 1023\n1023 0 1023\n"
                                     "0 1023 0\n1023 1023 0\n0 1023 1023\n1023 1023 1023\n";

void expectNear(const Rgb& actual, const Rgb& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << actual;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << actual;
}

TEST(LutTest, BothFormatsMapTheirAxesAndInterpolate) {
    for (const Expected<Lut3d>& lut : {Lut3d::parseCube(ROTATING_CUBE), Lut3d::parse3dl(ROTATING_3DL)}) {
        ASSERT_TRUE(lut) << lut.error();
        EXPECT_EQ(lut->size(), 2);
        expectNear(lut->map(Rgb(1.f, 0.f, 0.f)), Rgb(0.f, 1.f, 0.f));
        expectNear(lut->map(Rgb(0.f, 0.f, 1.f)), Rgb(1.f, 0.f, 0.f));
        // The table is linear, so interpolation between its corners has to reproduce the rotation
        // exactly: (r, g, b) becomes (b, r, g).
        expectNear(lut->map(Rgb(0.25f, 0.5f, 0.75f)), Rgb(0.75f, 0.25f, 0.5f));
        // Outside the domain the input is clamped; the fourth lane is kept.
        const Rgb outside = lut->map(Rgb(2.f, -1.f, 0.5f, 0.3f));
        // The input is clamped to (1, 0, 0.5) before the lookup, which rotates it to (0.5, 1, 0).
        expectNear(outside, Rgb(0.5f, 1.f, 0.f));
        EXPECT_EQ(outside.a, 0.3f);
    }
}

TEST(LutTest, CubeDomainScalesTheInput) {
    const Expected<Lut3d> lut = Lut3d::parseCube(std::string("DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n") + ROTATING_CUBE);
    ASSERT_TRUE(lut) << lut.error();
    // In a domain from 0 to 2 the input lies at (0.5, 0, 1) of the table, which gives (1, 0.5, 0).
    expectNear(lut->map(Rgb(1.f, 0.f, 2.f)), Rgb(1.f, 0.5f, 0.f));
    const Expected<Lut3d> ranged = Lut3d::parseCube(std::string("LUT_3D_INPUT_RANGE -1 1\n") + ROTATING_CUBE);
    ASSERT_TRUE(ranged) << ranged.error();
    // From -1 to 1 the position is (x + 1) / 2, so the input lies at (1, 0, 0.5).
    expectNear(ranged->map(Rgb(1.f, -1.f, 0.f)), Rgb(0.5f, 1.f, 0.f));
}

TEST(LutTest, MalformedTextsAreRefused) {
    // The flag picks the ".3dl" parser. Size 2 needs exactly 2^3 = 8 rows, so 1 and 9 rows both
    // fail. Other cases have the full number of rows and a single flaw, such as a NaN, a domain
    // whose red minimum equals its maximum, a descending first line or an output value out of
    // range.
    const std::pair<const char*, bool> cases[] = {
        {"LUT_3D_SIZE 2\n0 0 0\n", false},
        {"LUT_3D_SIZE 2\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n", false},
        {"0 0 0\n", false},
        {"LUT_3D_SIZE 1\n0 0 0\n", false},
        {"LUT_3D_SIZE 2x\n", false},
        {"LUT_3D_INPUT_RANGE 0\n", false},
        {"LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", false},
        {"LUT_3D_SIZE 2\n0 0 0\n0 1 0\n0 0 1\n0 1 1\n1 0 0\n1 1 0\n1 0 1\n1 1 nan\n", false},
        {"DOMAIN_MIN 1 0 0\nDOMAIN_MAX 1 1 1\nLUT_3D_SIZE 2\n0 0 0\n0 1 0\n0 0 1\n0 1 1\n1 0 0\n1 1 0\n1 0 1\n1 1 1\n",
         false},
        {"0 1023\n0 0 0\n", true},
        {"1023 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n", true},
        {"0 1023\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 -1\n", true},
        {"0 1023\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 70000\n", true},
    };
    for (const auto& [text, is3dl] : cases) {
        const Expected<Lut3d> lut = is3dl ? Lut3d::parse3dl(text) : Lut3d::parseCube(text);
        EXPECT_FALSE(lut) << text;
    }
}

TEST(LutTest, LoadChoosesTheFormatByExtension) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "vantor-post-lut" /
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const char* text) {
        // The stream closes at the end of this statement, so the file is complete when load opens
        // it.
        std::ofstream(folder / name) << text;
        return Io::Path::fromNative((folder / name).string());
    };
    // The extension is matched regardless of case.
    EXPECT_TRUE(Lut3d::load(write("a.CUBE", ROTATING_CUBE)));
    EXPECT_TRUE(Lut3d::load(write("a.3dl", ROTATING_3DL)));
    // A valid table under another extension is refused, so the content is not used to guess the
    // format.
    EXPECT_FALSE(Lut3d::load(write("cube.txt", ROTATING_CUBE)));
    EXPECT_FALSE(Lut3d::load(Io::Path::fromNative((folder / "missing.cube").string())));
    // Reached even after a failed check, because the EXPECT macros above do not leave the test.
    std::filesystem::remove_all(folder);
}

} // namespace
