/*
 * Checks how LUT text in the .cube and .3dl formats is parsed and applied to colours. Two
 * generators build the same red-blue swap table in both formats, whose entry orders are opposite,
 * so one expected colour serves for them. Some tests write files and use Lut::load, others pass
 * text to parseCube or parse3dl; each returns an Expected holding a table or an error text.
 */
#include "tulmar/io/Lut.h"
#include "TempFolder.h"

#include <cmath>
#include <sys/stat.h>
#include <string>

namespace Tulmar {
namespace {

// Alpha is compared too, so a map() that altered it fails here.
void expectRgb(const Rgb& actual, const Rgb& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

/// A 2-entry 3D table that swaps red and blue, in .cube order (red fastest).
std::string swapCube() {
    std::string text = "# swaps red and blue\nTITLE \"swap\"\nLUT_3D_SIZE 2\n\n";
    for (i32 b = 0; b < 2; ++b) {
        for (i32 g = 0; g < 2; ++g) {
            for (i32 r = 0; r < 2; ++r) {
                // The indices are the input and the row is the output: the second row, r=1 g=0
                // b=0, reads "0 0 1", red in and blue out.
                text += std::to_string(b) + " " + std::to_string(g) + " " + std::to_string(r) + "\n";
            }
        }
    }
    return text;
}

/// The same table as .3dl: input positions, then entries with blue fastest, in `maximum` steps.
std::string swap3dl(const i32 maximum, const std::string& header = "") {
    std::string text = header + "0 " + std::to_string(maximum) + "\n";
    for (i32 r = 0; r < 2; ++r) {
        for (i32 g = 0; g < 2; ++g) {
            for (i32 b = 0; b < 2; ++b) {
                // With maximum 1023 the second entry, b=1, is "1023 0 0". Entries end in CRLF but
                // the positions line in LF, so both endings are parsed.
                text += std::to_string(b * maximum) + " " + std::to_string(g * maximum) + " " +
                        std::to_string(r * maximum) + "\r\n";
            }
        }
    }
    return text;
}

class LutTest : public TempFolderTest {
protected:
    Io::Path path(const char* name) const { return at(String::fromUtf8(name)); }
    void writeBytes(const char* name, const std::string& bytes) const { TempFolderTest::writeBytes(path(name), bytes); }
};

TEST_F(LutTest, ThreeDimensionalTablesMapInTheirOwnOrder) {
    const std::pair<const char*, std::string> files[] = {
        {"swap.cube", swapCube()},
        {"swap10.3dl", swap3dl(1023)},
        {"swap12.3dl", swap3dl(4095)},
        {"mesh.3dl", swap3dl(65535, "3DMESH\nMesh 0 16\n")},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        writeBytes(name, text);
        const Expected<Lut> lut = Lut::load(path(name));
        ASSERT_TRUE(lut) << lut.error().asUtf8();
        EXPECT_TRUE(lut->is3d());
        EXPECT_EQ(lut->size(), 2);
        // Linear blending between the two entries of an axis reproduces the swap exactly, and
        // alpha passes through. Below, (-1, 2, NaN) becomes (0, 1, 0) before the swap.
        expectRgb(lut->map(Rgb(0.2f, 0.5f, 0.9f, 0.7f)), Rgb(0.9f, 0.5f, 0.2f, 0.7f));
        // Inputs outside the domain are clamped to it; NaN counts as its lower end.
        expectRgb(lut->map(Rgb(-1.f, 2.f, std::nanf(""), 0.f)), Rgb(0.f, 1.f, 0.f, 0.f));
    }
}

TEST_F(LutTest, OneDimensionalTablesMapEachChannel) {
    const Expected<Lut> lut = Lut::parseCube("LUT_1D_SIZE 3\n0 0 1\n0.25 0.5 0.5\n1 1 0\n");
    ASSERT_TRUE(lut) << lut.error().asUtf8();
    EXPECT_FALSE(lut->is3d());
    expectRgb(lut->map(Rgb(0.5f, 0.5f, 0.5f, 1.f)), Rgb(0.25f, 0.5f, 0.5f, 1.f));
    // Red 0.75 lies halfway between the rows at 0.5 and 1, giving (0.25 + 1) / 2 = 0.625; green
    // 0.25 gives (0 + 0.5) / 2, and blue 1 hits the last row, 0.
    expectRgb(lut->map(Rgb(0.75f, 0.25f, 1.f, 1.f)), Rgb(0.625f, 0.25f, 0.f, 1.f));
}

TEST_F(LutTest, DomainScalesTheInput) {
    const Expected<Lut> lut = Lut::parseCube("LUT_1D_SIZE 2\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 4 1\n0 0 0\n1 1 1\n");
    ASSERT_TRUE(lut) << lut.error().asUtf8();
    // Each channel is scaled by its own range: 1/2, 1/4 and 1/1. Inputs above the maximum, 3 of 2
    // and 8 of 4 in the next call, end at 1.
    expectRgb(lut->map(Rgb(1.f, 1.f, 1.f)), Rgb(0.5f, 0.25f, 1.f));
    expectRgb(lut->map(Rgb(3.f, 8.f, 0.5f)), Rgb(1.f, 1.f, 0.5f));
    // The older one-range form applies to all three channels.
    const Expected<Lut> ranged = Lut::parseCube("LUT_3D_INPUT_RANGE -1 1\n" + swapCube());
    ASSERT_TRUE(ranged) << ranged.error().asUtf8();
    // The range -1 to 1 turns (1, -1, 0) into (1, 0, 0.5), and the table then swaps red and blue.
    expectRgb(ranged->map(Rgb(1.f, -1.f, 0.f, 1.f)), Rgb(0.5f, 0.f, 1.f, 1.f));
}

TEST_F(LutTest, DamagedTablesAreRefusedWithTheReason) {
    const std::pair<std::string, const char16_t*> cubes[] = {
        {"0 0 0\n1 1 1\n", u"before the table size"},
        {"TITLE \"none\"\n", u"no LUT_1D_SIZE or LUT_3D_SIZE"},
        {"LUT_3D_SIZE 2\n0 0 0\n", u"holds 1 entries instead of 8"},
        {"LUT_1D_SIZE 2\n0 0 0\n1 1 1\n1 1 1\n", u"beyond the end of the table"},
        {"LUT_1D_SIZE 2\n0 0 zero\n1 1 1\n", u"Line 2"},
        {"LUT_1D_SIZE 2\n0 0\n1 1 1\n", u"neither a keyword nor three numbers"},
        {"LUT_1D_SIZE 2\n0 0 inf\n1 1 1\n", u"Line 2"},
        {"LUT_3D_SIZE 1\n0 0 0\n", u"invalid or repeated size"},
        {"LUT_3D_SIZE 100000\n", u"invalid or repeated size"},
        {"LUT_3D_SIZE two\n", u"invalid or repeated size"},
        {"LUT_1D_SIZE 2\nLUT_1D_SIZE 2\n", u"invalid or repeated size"},
        {"LUT_1D_SIZE 2\nDOMAIN_MIN 1 0 0\n0 0 0\n1 1 1\n", u"domain is empty"},
        {"LUT_1D_SIZE 2\nDOMAIN_MAX 1 1\n0 0 0\n1 1 1\n", u"invalid domain"},
        {"LUT_3D_INPUT_RANGE 0\n", u"invalid input range"},
    };
    for (const auto& [text, reason] : cubes) {
        SCOPED_TRACE(text);
        const Expected<Lut> lut = Lut::parseCube(text);
        ASSERT_FALSE(lut);
        EXPECT_TRUE(lut.error().contains(reason)) << lut.error().asUtf8();
    }
    // The replace(9, 1, "-5") call hits the middle number of the first entry, making it "0 -5 0".
    // The descending positions come with a complete set of eight entries, so the count cannot be
    // what is refused. 70000 exceeds 65535, and 4095 exceeds 1023, the largest 10-bit value.
    const std::pair<std::string, const char16_t*> threeDls[] = {
        {"", u"is empty"},
        {"0\n0 0 0\n", u"between 2 and 256"},
        {"0 1023\n0 0 0\n", u"holds 1 entries instead of 8"},
        {swap3dl(1023).replace(9, 1, "-5"), u"non-negative whole numbers"},
        {"Mesh 0 99\n" + swap3dl(1023), u"invalid mesh line"},
        {"1023 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n", u"increasing whole input positions"},
        {swap3dl(70000), u"beyond 16 bits"},
        {"Mesh 0 10\n" + swap3dl(4095), u"beyond the bit depth"},
    };
    for (const auto& [text, reason] : threeDls) {
        SCOPED_TRACE(text);
        const Expected<Lut> lut = Lut::parse3dl(text);
        ASSERT_FALSE(lut);
        EXPECT_TRUE(lut.error().contains(reason)) << lut.error().asUtf8();
    }
}

TEST_F(LutTest, LoadNeedsAReadableLutFile) {
    EXPECT_TRUE(Lut::load(path("missing.cube")).error().contains(u"could not be opened"));
    // A pipe at the name is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(path("pipe.cube").nativeUtf8().c_str(), 0600), 0);
    EXPECT_TRUE(Lut::load(path("pipe.cube")).error().contains(u"is not a regular file"));
    // The content is a valid table, so the refusal comes from the extension alone.
    writeBytes("table.txt", swapCube());
    EXPECT_TRUE(Lut::load(path("table.txt")).error().contains(u"not a LUT file"));
    // The extension is matched without regard to case.
    writeBytes("upper.CUBE", swapCube());
    EXPECT_TRUE(Lut::load(path("upper.CUBE")));
}

} // namespace
} // namespace Tulmar
