// Volume grid file sequences: detection over real folders and the choice of files for a time.

#include "VantorMaxUtils/VolumeGrid/VolumeGridSequence.h"

#include "VolumeGridTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Tulmar::Vantor {
namespace {

// Checks the two steps that turn files on disk into the volume shown at a given time. The
// fixture's tests create small files in a folder, pass a picked path to detectFileSequence() or
// several to numberPickedFiles(), and compare the frame numbers that come back. The frame
// selection tests need no folder: they pass hand-made file lists and a timing to
// selectFrameFiles() and compare the chosen files and their mixing. Times there are in ticks, so
// frame numbers are multiplied by the ticks per frame first.
class VolumeGridSequenceTest : public VolumeGridTest::FolderTest {
protected:
    Io::Path touch(const std::string& name) const {
        VolumeGridTest::writeText(mFolder / name, "x");
        return Io::Path::fromNative((mFolder / name).string());
    }
    static Stack<i32> frames(const Stack<VolumeGridFile>& files) {
        Stack<i32> result;
        for (const VolumeGridFile& file : files) {
            result.push(file.frame);
        }
        return result;
    }
};

TEST_F(VolumeGridSequenceTest, PickedFileNamesItsNumberedSequence) {
    touch("smoke_0010.vdb");
    touch("smoke_0011.vdb");
    touch("smoke_12b.vdb");
    // The picked file is created before the search starts, so it is part of the folder too.
    // smoke_12b.vdb stays out because a letter follows its digits.
    const Stack<VolumeGridFile> files = detectFileSequence(touch("smoke_0012.vdb"));
    EXPECT_EQ(frames(files), (Stack<i32>{10, 11, 12}));
    EXPECT_EQ(files.back().path.fileName(), u"smoke_0012.vdb");
}

TEST_F(VolumeGridSequenceTest, NegativeNumbersTwoSpellingsAndNamesWithoutDigits) {
    // The hyphen counts as a minus sign, not as a separator.
    EXPECT_EQ(frames(detectFileSequence(touch("fire-5.vdb"))), (Stack<i32>{-5}));
    touch("cloud007.vdb");
    // Both names stand for frame 7 and only one entry may remain; which spelling wins is left
    // open.
    const Stack<VolumeGridFile> spelled = detectFileSequence(touch("cloud7.vdb"));
    EXPECT_EQ(frames(spelled), (Stack<i32>{7}));
    EXPECT_EQ(frames(detectFileSequence(touch("plain.vdb"))), (Stack<i32>{0}));
}

TEST_F(VolumeGridSequenceTest, NumberBeyondThirtyTwoBitsIsNoMember) {
    touch("smoke_1.vdb");
    // 99999999999 exceeds 2147483647, the largest 32-bit frame number. The file is skipped as a
    // member of a sequence, yet when picked itself it still loads alone as frame 0.
    const Io::Path huge = touch("smoke_99999999999.vdb");
    EXPECT_EQ(frames(detectFileSequence(touch("smoke_2.vdb"))), (Stack<i32>{1, 2}));
    const Stack<VolumeGridFile> alone = detectFileSequence(huge);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].frame, 0);
    EXPECT_EQ(alone[0].path, huge);
}

TEST_F(VolumeGridSequenceTest, SeveralPickedFilesAreNumberedByName) {
    // The files are handed over as c, a, b, so the numbers 0 to 2 must come from sorting by name
    // and not from the order of picking.
    const Stack<VolumeGridFile> files = numberPickedFiles({touch("c.vdb"), touch("a.vdb"), touch("b.vdb")});
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].path.fileName(), u"a.vdb");
    EXPECT_EQ(files[2].path.fileName(), u"c.vdb");
    EXPECT_EQ(frames(files), (Stack<i32>{0, 1, 2}));
}

TEST(VolumeGridFrameSelection, ChoosesFilesByModeTimingAndGaps) {
    constexpr i64 TPF = 160;
    const Stack<VolumeGridFile> run{{u"/f10", 10}, {u"/f11", 11}, {u"/f12", 12}};
    const Stack<VolumeGridFile> gap{{u"/f10", 10}, {u"/f12", 12}};
    VolumeGridTiming base;
    // The range covers frames 10, 11 and 12; frame 13 is the first one outside.
    base.start = 10 * TPF;
    base.length = 3 * TPF;
    base.ticksPerFrame = TPF;
    // Changes a copy of the base timing, so no case affects another.
    const auto with = [&](auto change) {
        VolumeGridTiming timing = base;
        change(timing);
        return timing;
    };
    const auto mode = [&](const i32 m) { return with([m](VolumeGridTiming& t) { t.mode = m; }); };
    const VolumeGridTiming blur = with([](VolumeGridTiming& t) { t.motionBlur = true; });
    struct Case {
        const char* what;
        const Stack<VolumeGridFile>* files;
        VolumeGridTiming timing;
        // A fraction allows times between frames: 10.5 becomes 1680 ticks.
        f64 frameTime;
        VolumeGridFrame expected;
    };
    const VolumeGridFrame invalid;
    // Repeat wraps frame 13 back to 10. Ping pong runs 10, 11, 12, 11, 10, 11, a period of four
    // frames that shows neither end twice in a row. An offset of 1 turns frame 11 into 10, and
    // speed 2 doubles the distance from the start, 10 + 1 × 2 = 12. In the gap, frames 10 and 12
    // are equally near to 11 and the later one wins.
    const Case cases[] = {
        {"repeat", &run, mode(0), 13, {true, u"/f10", {}, 0.f}},
        {"ping pong 10", &run, mode(1), 10, {true, u"/f10", {}, 0.f}},
        {"ping pong 11", &run, mode(1), 11, {true, u"/f11", {}, 0.f}},
        {"ping pong 12", &run, mode(1), 12, {true, u"/f12", {}, 0.f}},
        {"ping pong 13", &run, mode(1), 13, {true, u"/f11", {}, 0.f}},
        {"ping pong 14", &run, mode(1), 14, {true, u"/f10", {}, 0.f}},
        {"ping pong 15", &run, mode(1), 15, {true, u"/f11", {}, 0.f}},
        {"freeze after", &run, mode(2), 20, {true, u"/f12", {}, 0.f}},
        {"freeze before", &run, mode(2), 0, {true, u"/f10", {}, 0.f}},
        {"hide before", &run, mode(3), 9, invalid},
        {"hide after", &run, mode(3), 13, invalid},
        {"blur between", &run, blur, 10.5, {true, u"/f10", u"/f11", 0.5f}},
        {"blur wraps", &run, blur, 12.5, {true, u"/f12", u"/f10", 0.5f}},
        {"offset", &run, with([](VolumeGridTiming& t) { t.offset = 1.f; }), 11, {true, u"/f10", {}, 0.f}},
        {"speed", &run, with([](VolumeGridTiming& t) { t.speed = 2.f; }), 11, {true, u"/f12", {}, 0.f}},
        {"gap", &gap, base, 11, invalid},
        {"gap nearest", &gap, with([](VolumeGridTiming& t) { t.loadNearest = true; }), 11, {true, u"/f12", {}, 0.f}},
    };
    for (const Case& c : cases) {
        const VolumeGridFrame got = selectFrameFiles(*c.files, c.timing, i64(c.frameTime * f64(TPF)));
        EXPECT_EQ(got.valid, c.expected.valid) << c.what;
        EXPECT_EQ(got.file1, c.expected.file1) << c.what;
        EXPECT_EQ(got.file2, c.expected.file2) << c.what;
        EXPECT_NEAR(got.mixing, c.expected.mixing, 1e-5f) << c.what;
    }
}

TEST(VolumeGridFrameSelection, OneFileShowsAtEveryTimeUnlessHidden) {
    const Stack<VolumeGridFile> one{{u"/only", 0}};
    VolumeGridTiming timing;
    timing.length = 160;
    EXPECT_TRUE(selectFrameFiles(one, timing, 100000).valid);
    // The end of the range is exclusive: with a length of 160, time 160 is already hidden while
    // time 0 is shown.
    timing.mode = VolumeGridTiming::HIDE_OUT_OF_RANGE;
    EXPECT_FALSE(selectFrameFiles(one, timing, 160).valid);
    EXPECT_TRUE(selectFrameFiles(one, timing, 0).valid);
}

} // namespace
} // namespace Tulmar::Vantor
