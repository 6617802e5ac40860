/*
 * Tests reading and writing of Photoshop curve files against exact words and bytes on disk. A file
 * is a run of big-endian 16-bit words: version 4, the curve count, then for each curve its point
 * count and its points, output before input, in steps of 1/255. The fixture gives each test a
 * folder and a storage that works on the fixture's `curves`, so the result of a load shows up
 * there. Tests that save other curves wrap them in a CurveStorage of their own.
 */
#include "gui/curves/CurveStorage.h"
#include "CurveTestFiles.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// This is the same f32 as 1 / 255, and 255 * STEP rounds to exactly 1.f, so a stored 255 can be
// compared with either form below.
constexpr f32 STEP = 0.003921569f; // one 0..255 step as the reader scales it

Curve linearCurve(std::initializer_list<Vector2> points) {
    return Curve(std::span<const Vector2>(points.begin(), points.size()), CurveInterpolation::LINEAR_SPLINES);
}

// Each channel has other values and none is the identity, so a curve loaded into the wrong
// channel, or left alone when it should be replaced, shows up.
Curves markedCurves() {
    return {linearCurve({{0.f, 0.1f}, {1.f, 0.9f}}), linearCurve({{0.f, 0.2f}, {1.f, 0.8f}}),
            linearCurve({{0.f, 0.3f}, {1.f, 0.7f}}), linearCurve({{0.f, 0.4f}, {1.f, 0.6f}})};
}

Stack<Vector2> points(std::initializer_list<Vector2> list) {
    return Stack<Vector2>(list);
}

class CurveStorageTest : public ::testing::Test {
protected:
    CurveFileFolder folder;
    // Has to stay above `storage`, which is built from it: members are initialised in the order of
    // their declaration.
    Curves curves = markedCurves();
    CurveStorage storage{curves};
};

TEST_F(CurveStorageTest, refusesOtherVersionsAndLeavesTheCurves) {
    // Apart from the version 1 the file is well formed: one curve with the two points (0, 0) and
    // (255, 255).
    const Io::Path file = folder.writeWords("v1.acv", {1, 1, 2, 0, 0, 255, 255});
    EXPECT_FALSE(storage.loadPhotoshopCurves(file));
    EXPECT_EQ(curves, markedCurves());
}

TEST_F(CurveStorageTest, readsFourRecordsAndOnlyThePointCountOfFurtherOnes) {
    // The fifth record claims three points that the file does not hold: reading them would fail.
    const Io::Path file = folder.writeWords("five.acv", {4, 5,                //
                                                         2, 0,   0, 255, 255, // master: identity
                                                         2, 255, 0, 0,   255, // red: inverted
                                                         2, 51,  0, 204, 255, // green: 0.2 .. 0.8
                                                         2, 0,   0, 102, 255, // blue: 0 .. 0.4
                                                         3});
    ASSERT_TRUE(storage.loadPhotoshopCurves(file));
    EXPECT_EQ(curves[0].points, points({{0.f, 0.f}, {255 * STEP, 255 * STEP}}));
    EXPECT_EQ(curves[1].points, points({{0.f, 255 * STEP}, {255 * STEP, 0.f}}));
    // Each pair in the file is output, then input: 51, 0 becomes the point (0, 51 * STEP) and 204,
    // 255 the point (255 * STEP, 204 * STEP).
    EXPECT_EQ(curves[2].points, points({{0.f, 51 * STEP}, {255 * STEP, 204 * STEP}}));
    EXPECT_EQ(curves[3].points, points({{0.f, 0.f}, {255 * STEP, 102 * STEP}}));
    for (const Curve& curve : curves) {
        // Loading has to keep one handle entry for each point.
        EXPECT_EQ(curve.handles.size(), curve.points.size());
    }
}

TEST_F(CurveStorageTest, skipsThePointsOfFurtherRecordsBeforeTheLast) {
    // Four records, then a fifth of two points and a sixth of one; the seventh and last claims points it lacks.
    const Stack<int> applied = {4, 7,                //
                                2, 0,   0, 255, 255, // master: identity
                                2, 255, 0, 0,   255, // red: inverted
                                2, 51,  0, 204, 255, // green: 0.2 .. 0.8
                                2, 0,   0, 102, 255};
    Stack<int> words = applied;
    // If the four words of the fifth record's points were not skipped, the reader would take 10
    // for the sixth record's point count.
    for (const int word : {2, 10, 20, 30, 40, 1, 50, 60, 3}) {
        words.push(word);
    }
    ASSERT_TRUE(storage.loadPhotoshopCurves(folder.writeWords("seven.acv", words)));
    EXPECT_EQ(curves[2].points, points({{0.f, 51 * STEP}, {255 * STEP, 204 * STEP}}));
    EXPECT_EQ(curves[3].points, points({{0.f, 0.f}, {255 * STEP, 102 * STEP}}));

    // Read aligned, these files end before a record they declare: the point read as a count hid that.
    struct Case {
        const char* name;
        Stack<int> rest;
    };
    const Case cutShort[] = {
        {"the sixth record missing", {2, 10, 20, 30, 40}},
        {"inside the fifth record's points", {2, 10, 20, 30}},
    };
    for (const Case& c : cutShort) {
        SCOPED_TRACE(c.name);
        Stack<int> cut = applied;
        // Word 1 is the curve count. With six records declared the fifth is not the last, so its
        // points and the sixth point count must be there; only the points of the last further
        // record may be absent.
        cut[1] = 6;
        for (const int word : c.rest) {
            cut.push(word);
        }
        EXPECT_FALSE(storage.loadPhotoshopCurves(folder.writeWords("six.acv", cut)));
    }
}

TEST_F(CurveStorageTest, failsOnFilesCutShort) {
    struct Case {
        const char* name;
        Stack<unsigned char> bytes;
    };
    // The cuts move on through the file, some of them inside a word, where one byte of the two is
    // present. One curve of two points would take 2 + 2 + 2 + 8 = 14 bytes; the longest case has
    // 10.
    const Case cases[] = {
        {"empty", {}},
        {"inside the version", {0}},
        {"before the curve count", {0, 4}},
        {"before a point count", {0, 4, 0, 1}},
        {"inside a point's output", {0, 4, 0, 1, 0, 2, 0}},
        {"between output and input", {0, 4, 0, 1, 0, 2, 0, 10}},
        {"inside a point's input", {0, 4, 0, 1, 0, 2, 0, 10, 0}},
        {"before the second point", {0, 4, 0, 1, 0, 2, 0, 10, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(storage.loadPhotoshopCurves(folder.writeBytes("cut.acv", c.bytes)));
    }
    // A file that does not exist is answered like one cut short, with false.
    EXPECT_FALSE(storage.loadPhotoshopCurves(folder.path("missing.acv")));
}

TEST_F(CurveStorageTest, extendsCurvesFlatToBothEnds) {
    const Io::Path file = folder.writeWords("short.acv", {4, 2,                          //
                                                          2, 25, 51, 230, 204,           // 0.2 .. 0.8
                                                          3, 0, 0, 128, 100, 255, 255}); // reaches 0 and 1
    // The first curve only runs from input 51 to 204, so each end gets a point that repeats the
    // nearest output: 25 at input 0 and 230 at input 255. The second already reaches both ends and
    // keeps its three points.
    ASSERT_TRUE(storage.loadPhotoshopCurves(file));
    EXPECT_EQ(curves[0].points,
              points({{0.f, 25 * STEP}, {51 * STEP, 25 * STEP}, {204 * STEP, 230 * STEP}, {1.f, 230 * STEP}}));
    EXPECT_EQ(curves[0].handles.size(), 4);
    EXPECT_EQ(curves[1].points, points({{0.f, 0.f}, {100 * STEP, 128 * STEP}, {255 * STEP, 255 * STEP}}));
    EXPECT_EQ(curves[2], markedCurves()[2]) << "records the file does not hold stay as they were";
}

TEST_F(CurveStorageTest, givesARecordWithoutPointsTheIdentity) {
    // A count of 0 differs from an absent record, which leaves its curve alone: here the marked
    // master curve is replaced.
    ASSERT_TRUE(storage.loadPhotoshopCurves(folder.writeWords("none.acv", {4, 1, 0})));
    EXPECT_EQ(curves[0].points, points({{0.f, 0.f}, {1.f, 1.f}}));
    EXPECT_EQ(curves[0].handles.size(), 2);
}

TEST_F(CurveStorageTest, roundTripsTheDefaultsExactlyAndTruncatesInBetween) {
    Curves written{Curve(), Curve(), Curve(), Curve()};
    written[2].addPoint({0.5f, 0.5f});
    // Puts the added midpoint between the two ends, the order in which the points are expected
    // back.
    written[2].sort();
    const Io::Path file = folder.path("round.acv");
    ASSERT_TRUE(CurveStorage(written).savePhotoshopCurves(file));
    ASSERT_TRUE(storage.loadPhotoshopCurves(file));
    EXPECT_EQ(curves[0].points, points({{0.f, 0.f}, {1.f, 1.f}}));
    EXPECT_EQ(curves[3].points, points({{0.f, 0.f}, {1.f, 1.f}}));
    // Saving truncates: 0.5 * 255 = 127.5 is stored as 127 and comes back as about 0.498, while 0
    // and 1 fall on whole steps and survive unchanged.
    EXPECT_EQ(curves[2].points, points({{0.f, 0.f}, {127 * STEP, 127 * STEP}, {1.f, 1.f}}));
}

TEST_F(CurveStorageTest, writesBigEndianAndClampsCoordinatesOutsideTheSquare) {
    // In the file -0.2 and -0.5 become 0, and 1.3 and 1.4 become 255.
    Curves written{linearCurve({{-0.2f, 1.3f}, {1.4f, -0.5f}}), Curve(), Curve(), Curve()};
    // NaN compares false with both bounds, so a plain clamp would hand it on to the integer
    // conversion; it needs a rule of its own.
    written[1].points[1].y = NAN;
    ASSERT_TRUE(CurveStorage(written).savePhotoshopCurves(folder.path("clamped.acv")));
    const Stack<unsigned char> expected{0, 4, 0, 4,                          // version, curve count
                                        0, 2, 0, 255, 0, 0, 0, 0,   0, 255,  // master: (y, x) = (255, 0), (0, 255)
                                        0, 2, 0, 0,   0, 0, 0, 0,   0, 255,  // red: NaN written as 0
                                        0, 2, 0, 0,   0, 0, 0, 255, 0, 255,  // green
                                        0, 2, 0, 0,   0, 0, 0, 255, 0, 255}; // blue
    EXPECT_EQ(folder.readBytes("clamped.acv"), expected);
}

TEST_F(CurveStorageTest, reportsAFileThatCannotBeWritten) {
    EXPECT_FALSE(storage.savePhotoshopCurves(folder.path("no-such-folder/curves.acv")));
    // A point count the 16-bit field cannot hold would make a file that reads back as other curves.
    for (i32 index = 0; index < 0x10000; ++index) {
        // These 65536 points and the two marked ones make 65538, of which a 16-bit field would
        // keep 2.
        curves[3].addPoint({0.5f, 0.5f});
    }
    EXPECT_FALSE(storage.savePhotoshopCurves(folder.path("too-many.acv")));
    // readBytes gives an empty stack for a missing file as well as for an empty one, so this
    // accepts both.
    EXPECT_TRUE(folder.readBytes("too-many.acv").empty()) << "nothing is written";
}

TEST_F(CurveStorageTest, savingReplacesTheFileWholeInsteadOfCuttingItInPlace) {
    // Five words make 10 bytes. The four curves of two points saved over them take 4 + 4 * 10 =
    // 44, hence the check for more than 10 at the end.
    const Io::Path file = folder.writeWords("curves.acv", {4, 0, 0, 0, 0});
    // A second name of the old file keeps the old bytes only when the new ones went to a new file, which is what
    // leaves the old file whole when the disk fills up half way.
    std::filesystem::create_hard_link(file.toStd(), folder.path("kept.acv").toStd());
    ASSERT_TRUE(storage.savePhotoshopCurves(file));
    EXPECT_EQ(folder.readBytes("kept.acv"), Stack<unsigned char>({0, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_GT(folder.readBytes("curves.acv").size(), 10);
}

} // namespace
