/*
 * Checks how OpenVDB volumes are read, against a small file whose voxels are simple enough to work
 * out every expected result by hand. Before each fixture test, four grids are built in memory and
 * written to disk, and both the grids and the path are kept. The tests read the file back through
 * getOpenVdbGridsInfo for names, types and bounds, or through OpenVdbFile for sampled values.
 * Bounds read this way also feed computeCombinedGridGeometry, which merges several grids into one
 * box and voxel size. Only the axis flip is tested on hand-made geometry without a file.
 */
#include "FilesTestFolder.h"

#include "vantor/files/OpenVdbFile.h"
#include "vantor/files/OpenVdbGridInfo.h"

#include <gmock/gmock.h>
#include <openvdb/openvdb.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using ::testing::HasSubstr;

namespace {

using Geometry = OpenVdbGridInfo::Geometry;

// Both boxes are passed in rather than derived from each other, so an expectation can state a
// world box that is not simply the index box times the voxel size.
Geometry geometry(const std::array<i32, 3> low, const std::array<i32, 3> high, const Pos worldLow, const Pos worldHigh,
                  const Dir voxel) {
    return {{low, high}, {worldLow, worldHigh}, voxel};
}

// Looks a grid up by name so that the tests need not rely on the order of the list. The result
// refers into `grids` and is valid only as long as that list.
const OpenVdbGridInfo& byName(const Stack<OpenVdbGridInfo>& grids, const char* name) {
    for (const OpenVdbGridInfo& grid : grids) {
        if (grid.name == String::fromAscii(name)) {
            return grid;
        }
    }
    // ADD_FAILURE records the failure but does not return, so a static empty entry gives the
    // reference something to point to.
    ADD_FAILURE() << "no grid " << name;
    static const OpenVdbGridInfo none;
    return none;
}

/// A file with four grids: "density" (floats, voxel 0.5, a 4x4x4 block of 2 with one voxel of 5), "vel" (three
/// floats, voxel 0.25, moved by (10, 0, 0)), "empty" (floats, nothing active) and "mask" (integers).
class OpenVdbTest : public FilesTestFolder {
protected:
    void SetUp() override {
        FilesTestFolder::SetUp();
        // Registers OpenVDB's grid types, which reading and writing files depend on; repeated
        // calls, one per test here, are harmless.
        openvdb::initialize();
        auto density = openvdb::FloatGrid::create(0.f);
        density->setName("density");
        density->setTransform(openvdb::math::Transform::createLinearTransform(0.5));
        auto densityAccess = density->getAccessor();
        for (i32 x = 0; x < 4; ++x) {
            for (i32 y = 0; y < 4; ++y) {
                for (i32 z = 0; z < 4; ++z) {
                    // setValue also marks the voxel active. The active voxels, not the background,
                    // give a grid its bounds, which is why "empty" ends up without geometry.
                    densityAccess.setValue(openvdb::Coord(x, y, z), 2.f);
                }
            }
        }
        densityAccess.setValue(openvdb::Coord(2, 1, 1), 5.f);

        auto velocity = openvdb::Vec3SGrid::create(openvdb::Vec3s(0.f));
        velocity->setName("vel");
        auto velocityTransform = openvdb::math::Transform::createLinearTransform(0.25);
        // Applied after the scale, so the move is 10 world units and not 10 voxels, which would be
        // 2.5.
        velocityTransform->postTranslate(openvdb::Vec3d(10., 0., 0.));
        velocity->setTransform(velocityTransform);
        velocity->getAccessor().setValue(openvdb::Coord(0, 0, 0), openvdb::Vec3s(1.f, 2.f, 3.f));
        velocity->getAccessor().setValue(openvdb::Coord(1, 0, 0), openvdb::Vec3s(1.f, 2.f, 3.f));

        auto empty = openvdb::FloatGrid::create(0.f);
        empty->setName("empty");
        auto mask = openvdb::Int32Grid::create(0);
        mask->setName("mask");
        mask->getAccessor().setValue(openvdb::Coord(0, 0, 0), 1);

        grids = {density, velocity, empty, mask};
        path = at(u"smoke.vdb");
        openvdb::io::File(path.nativeUtf8()).write(grids);
    }

    // Kept so that a test can write the same grids again with other file options.
    openvdb::GridPtrVec grids;
    Tulmar::Io::Path path;
};

TEST_F(OpenVdbTest, GridsInfoReportsNamesTypesAndGeometry) {
    const Stack<OpenVdbGridInfo> grids = getOpenVdbGridsInfo(path);
    ASSERT_EQ(grids.size(), 4);
    // Index bounds are inclusive and voxels are centred on their index, so a world box reaches
    // half a voxel further. For "density" that is (0 - 0.5) * 0.5 = -0.25 to (3 + 0.5) * 0.5 =
    // 1.75; for "vel" along x it is 10 - 0.125 = 9.875 to 10 + 1.5 * 0.25 = 10.375.
    const struct {
        const char* name;
        i32 valueType;
        Optional<Geometry> geometry;
    } expected[] = {
        {"density", OpenVdbGridInfo::FLOAT, geometry({0, 0, 0}, {3, 3, 3}, Pos(-0.25f), Pos(1.75f), Dir(0.5f))},
        {"vel", OpenVdbGridInfo::THREE_FLOATS,
         geometry({0, 0, 0}, {1, 0, 0}, {9.875f, -0.125f, -0.125f}, {10.375f, 0.125f, 0.125f}, Dir(0.25f))},
        {"empty", OpenVdbGridInfo::FLOAT, NONE},
        {"mask", OpenVdbGridInfo::OTHER, geometry({0, 0, 0}, {0, 0, 0}, Pos(-0.5f), Pos(0.5f), Dir(1.f))},
    };
    for (const auto& e : expected) {
        const OpenVdbGridInfo& grid = byName(grids, e.name);
        EXPECT_EQ(grid.valueType, e.valueType) << e.name;
        EXPECT_EQ(grid.geometry, e.geometry) << e.name;
    }
    EXPECT_EQ(byName(grids, "density").geometry->indexBox.cellCount(), 64);
}

TEST_F(OpenVdbTest, GridsInfoReadsTheVoxelsWhenTheFileDoesNotRecordTheirBox) {
    const Tulmar::Io::Path bare = at(u"bare.vdb");
    openvdb::io::File file(bare.nativeUtf8());
    // The statistics metadata holds the bounds of the active voxels. Without it they have to come
    // from the voxels themselves, and must match those of the file from SetUp.
    file.setGridStatsMetadataEnabled(false);
    file.write(grids);
    const Stack<OpenVdbGridInfo> recorded = getOpenVdbGridsInfo(path);
    const Stack<OpenVdbGridInfo> read = getOpenVdbGridsInfo(bare);
    ASSERT_EQ(read.size(), recorded.size());
    for (const OpenVdbGridInfo& grid : recorded) {
        EXPECT_EQ(byName(read, grid.name.asUtf8().c_str()).geometry, grid.geometry) << grid.name;
    }
}

TEST_F(OpenVdbTest, CombinedGeometryCoversEveryGrid) {
    const Stack<OpenVdbGridInfo> all = getOpenVdbGridsInfo(path);
    const OpenVdbGridInfo grids[] = {byName(all, "density"), byName(all, "vel"), byName(all, "empty")};
    // With two resolutions the index box is counted from the world box in voxels of 0.25: -0.25 /
    // 0.25 = -1 is the low index, 10.375 / 0.25 = 41.5 ends in cell 41, and 1.75 / 0.25 = 7 ends
    // with cell 6.
    const struct {
        const char* name;
        Stack<OpenVdbGridInfo> grids;
        Geometry expected;
    } cases[] = {
        {"one grid", {grids[0]}, *grids[0].geometry},
        {"a grid without geometry adds nothing", {grids[2], grids[0]}, *grids[0].geometry},
        // The finest voxel over the union of the world boxes.
        {"two resolutions",
         {grids[0], grids[1]},
         geometry({-1, -1, -1}, {41, 6, 6}, Pos(-0.25f), {10.375f, 1.75f, 1.75f}, Dir(0.25f))},
        {"nothing", {grids[2]}, Geometry()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(computeCombinedGridGeometry(c.grids), c.expected) << c.name;
    }

    // Equal voxel sizes take the index boxes as they are: the low x stays 0, where dividing the
    // world box would give -0.25 / 0.5 = -0.5 and round down to -1.
    OpenVdbGridInfo shifted = grids[0];
    shifted.geometry = geometry({2, 0, -4}, {5, 1, 0}, {0.75f, -0.25f, -2.25f}, {2.75f, 0.75f, 0.25f}, Dir(0.5f));
    EXPECT_EQ(computeCombinedGridGeometry({grids[0], shifted}),
              geometry({0, 0, -4}, {5, 3, 3}, {-0.25f, -0.25f, -2.25f}, {2.75f, 1.75f, 1.75f}, Dir(0.5f)))
        << "one voxel size: the union of the index boxes";
    EXPECT_TRUE(computeCombinedGridGeometry({}).worldBox.isEmpty());
}

TEST(OpenVdbGeometry, FlipFrameYZTurnsYUpIntoZUp) {
    // The flip maps (x, y, z) to (x, -z, y). Negating swaps the ends of a range, so z from 2 to 5
    // becomes y from -5 to -2. Voxel sizes swap places but stay positive.
    Geometry g = geometry({0, 1, 2}, {3, 4, 5}, {0.f, 1.f, 2.f}, {3.f, 4.f, 6.f}, {0.1f, 0.2f, 0.3f});
    g.flipFrameYZ();
    EXPECT_EQ(g, geometry({0, -5, 1}, {3, -2, 4}, {0.f, -6.f, 1.f}, {3.f, -2.f, 4.f}, {0.1f, 0.3f, 0.2f}));

    // Swapping and negating bounds must not turn an empty box into one with content.
    Geometry empty;
    empty.flipFrameYZ();
    EXPECT_TRUE(empty.worldBox.isEmpty());
    EXPECT_TRUE(empty.indexBox.isEmpty());
}

TEST_F(OpenVdbTest, FileSamplesTheRequestedGridsInRequestOrder) {
    // The empty and the unknown name load nothing and do not throw, but they keep their places in
    // the request.
    const OpenVdbFile file(path, {u"density", u"", u"vel", u"missing"});
    const Stack<OpenVdbGridInfo>& loaded = file.getLoadedGrids();
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].name, String(u"density"));
    EXPECT_EQ(loaded[1].name, String(u"vel"));
    EXPECT_EQ(loaded[0].geometry, byName(getOpenVdbGridsInfo(path), "density").geometry);

    // `grid` counts requested names, not loaded grids: "vel" is 2 here although it is loaded[1].
    // World positions are divided by the voxel size, so x = 0.75 is index 1.5 in "density", and
    // the blend of 2 and 5 is 3.5. A float fills all three colour lanes. Alpha is 1 even in the
    // background of a loaded grid, while a request without a grid gives zero in every lane.
    const struct {
        i32 grid;
        Pos position;
        Rgb expected;
    } cases[] = {
        {0, {0.5f, 0.5f, 0.5f}, {2.f, 2.f, 2.f, 1.f}},     // a voxel centre
        {0, {1.f, 0.5f, 0.5f}, {5.f, 5.f, 5.f, 1.f}},      // the bright voxel
        {0, {0.75f, 0.5f, 0.5f}, {3.5f, 3.5f, 3.5f, 1.f}}, // half-way between the two
        {0, {50.f, 50.f, 50.f}, {0.f, 0.f, 0.f, 1.f}},     // the background
        {1, {0.5f, 0.5f, 0.5f}, {}},                       // an empty place
        {2, {10.f, 0.f, 0.f}, {1.f, 2.f, 3.f, 1.f}},
        {3, {0.5f, 0.5f, 0.5f}, {}}, // a grid the file lacks
    };
    for (const auto& c : cases) {
        const Rgb value = file.sampleGrid(c.grid, c.position);
        for (i32 lane = 0; lane < 4; ++lane) {
            EXPECT_NEAR(value[lane], c.expected[lane], 1e-5f) << "grid " << c.grid << " at " << c.position;
        }
    }
    // Four names were requested, so 4 is the first index out of range.
    EXPECT_THROW(file.sampleGrid(4, {}), StopException);
}

TEST_F(OpenVdbTest, MaxValueOfTheLoadedGrids) {
    // The vector (1, 2, 3) counts as 2, its mean, rather than its largest component or its length.
    // Several grids give the largest of their values, and no loaded grid gives 0.
    const struct {
        Stack<String> names;
        f32 expected;
    } cases[] = {{{u"density"}, 5.f}, {{u"vel"}, 2.f}, {{u"empty"}, 0.f}, {{u""}, 0.f}, {{u"vel", u"density"}, 5.f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(OpenVdbFile(path, c.names).getMaxValue(), c.expected) << c.names[0];
    }
}

TEST_F(OpenVdbTest, UnreadableFilesThrowWithTheFileName) {
    writeBytes(at(u"garbage.vdb"), "this is not a volume");
    const struct {
        const char* name;
        std::function<void()> read;
        const char* fault;
    } cases[] = {
        {"missing file info", [&] { getOpenVdbGridsInfo(at(u"absent.vdb")); }, "absent.vdb"},
        {"garbage info", [&] { getOpenVdbGridsInfo(at(u"garbage.vdb")); }, "garbage.vdb"},
        {"missing file", [&] { OpenVdbFile(at(u"absent.vdb"), {u"density"}); }, "absent.vdb"},
        {"integer grid",
         [&] {
             // Unlike an unknown name, a grid that exists but holds integers makes the constructor
             // throw, even beside one that can be sampled.
             OpenVdbFile(path, {u"density", u"mask"});
         },
         "cannot be sampled"},
    };
    for (const auto& c : cases) {
        // Only OpenVdbException is caught; another exception type leaves the loop and fails the
        // test.
        try {
            c.read();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const OpenVdbException& e) {
            EXPECT_THAT(e.message().asUtf8(), HasSubstr(c.fault)) << c.name;
        }
    }
}

} // namespace
