/*
 * Checks the scratch file loader from the outside: the tests write text to a temporary file, load
 * it through LoadMaxHairFur and look at the result through the interfaces only. The fixture owns
 * the file's path and clean-up. One test reads a full two-strand sample, one covers sparse but
 * readable sets, and one covers input that must give no hair set.
 */
#include "hairfur/HairFur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>

using namespace Tulmar;
using namespace Tulmar::HairFur;

namespace {

/// Writes a scratch file as the modifier would, loads it, and removes it again.
class HairFurFixture : public testing::Test {
protected:
    ~HairFurFixture() override { std::filesystem::remove(mPath); }

    std::unique_ptr<IHairStack> load(const char* text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(mPath) << text;
        return std::unique_ptr<IHairStack>(LoadMaxHairFur(mPath.c_str()));
    }

    const std::string mPath = (std::filesystem::temp_directory_path() / ("hairfur-test-" + std::to_string(::getpid()) + ".tmp")).string();
};

constexpr const char* TWO_STRANDS = R"(hairfur 1
# two strands, two channels
channels 2
strand 2 0.1 0.2 0.3 0.4 0.5 0.6 1 2 3 0.05 0.01
uvw 0.5 0.5 0
uvw 0.25 0.75 0
point 0 0 0
point 0 0 1

strand 3 1 0 0 0 1 0 4 5 6 0.2 0.1
uvw 0.1 0.2 0
uvw 0.3 0.4 0
point 1 0 0
point 1 0 1
point 1 0 2
)";

} // namespace

TEST_F(HairFurFixture, StrandsComeBackWithColoursScalarsRadiiAndRanges) {
    const auto stack = load(TWO_STRANDS);
    const IHairSet* set = stack->getHairSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(stack->getHairSet(1), nullptr);
    ASSERT_EQ(set->getStrandCount(), 2);
    EXPECT_FLOAT_EQ(set->getRootColor(0).g, 0.2f);
    EXPECT_FLOAT_EQ(set->getTipColor(1).g, 1.f);
    EXPECT_FLOAT_EQ(set->getScalarA(1), 4.f);
    EXPECT_FLOAT_EQ(set->getScalarB(1), 5.f);
    EXPECT_FLOAT_EQ(set->getScalarC(0), 3.f);
    EXPECT_FLOAT_EQ(set->getRadii().root[1], 0.2f);
    EXPECT_FLOAT_EQ(set->getRadii().tip[0], 0.01f);

    ASSERT_EQ(set->getPointCount(), 5);
    EXPECT_EQ(set->getPoint(4), Pos(1, 0, 2));
    // Ranges are half-open, so strand 1 starts at the index where strand 0 ends, and the last end
    // equals the point count of 5.
    EXPECT_EQ(set->getPointRange(0), std::make_pair(0, 2));
    EXPECT_EQ(set->getPointRange(1), std::make_pair(2, 5));

    const UvwRecord& uvws = set->getUvws();
    EXPECT_EQ(uvws.channelCount, 2);
    // Two strands times two channels; an entry sits at strand * channels + channel, so 1 * 2 + 1 =
    // 3 below.
    ASSERT_EQ(uvws.uvws.size(), 4);
    // Strand 1, channel 1.
    EXPECT_EQ(uvws.uvws[3], Pos(0.3f, 0.4f, 0));
}

TEST_F(HairFurFixture, StrandsWithoutUvwsAndEmptySetsAreReadable) {
    const auto withoutUvws = load("hairfur 1\nchannels 1\nstrand 2 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 0\npoint 1 1 1\n");
    ASSERT_NE(withoutUvws->getHairSet(0), nullptr);
    // The channel count is kept from the file even when no strand has coordinates, so the size of
    // uvws has to tell whether there are some.
    EXPECT_EQ(withoutUvws->getHairSet(0)->getUvws().channelCount, 1);
    EXPECT_EQ(withoutUvws->getHairSet(0)->getUvws().uvws.size(), 0);

    const auto empty = load("hairfur 1\nchannels 0\n");
    ASSERT_NE(empty->getHairSet(0), nullptr);
    EXPECT_EQ(empty->getHairSet(0)->getStrandCount(), 0);
}

TEST_F(HairFurFixture, UnreadableFilesGiveNoHairSet) {
    // The entry made of two literals is one file: its first strand has a uvw line and its second
    // has none, which breaks the all-or-none rule.
    const char* broken[] = {
        "",
        "hairfur 2\nchannels 0\n",
        "hairfur 1\n",
        "hairfur 1\nchannels 256\n",
        "hairfur 1\nchannels 0\nstrand 1 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 0\n",
        "hairfur 1\nchannels 0\nstrand 2 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 0\n",
        "hairfur 1\nchannels 0\nstrand 2 0 0 0 1 1 1 0 0 0 1\npoint 0 0 0\npoint 0 0 1\n",
        "hairfur 1\nchannels 0\nstrand 2 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 nan\npoint 0 0 1\n",
        "hairfur 1\nchannels 0\nstrand 2 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 0 9\npoint 0 0 1\n",
        "hairfur 1\nchannels 1\nstrand 2 0 0 0 1 1 1 0 0 0 1 1\nuvw 0 0 0\npoint 0 0 0\npoint 0 0 1\n"
        "strand 2 0 0 0 1 1 1 0 0 0 1 1\npoint 0 0 0\npoint 0 0 1\n",
        "hairfur 1\nchannels 0\nhair\n",
    };
    for (const char* text : broken) {
        EXPECT_EQ(load(text)->getHairSet(0), nullptr) << text;
    }
    // With the file gone the open fails; the fixture's destructor then finds nothing to remove,
    // which is no error.
    std::filesystem::remove(mPath);
    EXPECT_EQ(std::unique_ptr<IHairStack>(LoadMaxHairFur(mPath.c_str()))->getHairSet(0), nullptr);
    EXPECT_EQ(std::unique_ptr<IHairStack>(LoadMaxHairFur(nullptr))->getHairSet(0), nullptr);
}
