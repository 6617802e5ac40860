// The volume grid's cached frame and preview: the channel caches over real OpenVDB files, the point cloud, the
// statistics text and what the viewports draw.

#include "VantorMaxUtils/VolumeGrid/VolumeGridPreview.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "VantorMaxShared/BlackbodyRgb.h"
#include "VantorMaxShared/CustomMarkerRenderItem.h"
#include "VantorMaxShared/scatter/HsvColor.h"

#include "vantor/files/OpenVdbFile.h"

#include "VolumeGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tulmar::Vantor {
namespace {

/// A float grid whose active voxels fill the index box [lo, hi] with `value`.
openvdb::GridBase::Ptr filledGrid(const std::string& name, const openvdb::Coord& lo, const openvdb::Coord& hi,
                                  const float value) {
    // The background is 0 and `fill` marks its voxels as active. Both corners of the box belong to
    // it, so a box from 0 to 3 is 4 voxels wide.
    auto grid = openvdb::FloatGrid::create(0.f);
    grid->setName(name);
    grid->tree().fill(openvdb::CoordBBox(lo, hi), value, true);
    return grid;
}

// Drives the preview through the block of the grid. The tests write their values and then call
// buildPreview themselves, mostly through `load` or `only`, before they look at the points.
class VolumeGridPreviewTest : public VolumeGridTest::GridTest {
protected:
    /// Loads `grids` as one file, shown as a point cloud of `quality`.
    void load(const openvdb::GridPtrVec& grids, const float quality = 0.25f) {
        // The file name is the same on each call, so a second load overwrites the file behind the
        // list and then applies it again.
        mGrid->applyFileList({vdb("grid.vdb", grids)}, 0);
        ASSERT_TRUE(mGrid->isLoaded());
        block()->SetValue(VG_PREVIEW_TYPE, 0, 1);
        block()->SetValue(VG_PREVIEW_QUALITY, 0, quality);
        mGrid->buildPreview(0);
    }
    /// The points of one channel alone: the other one is switched off.
    void only(const ParamID on, const ParamID off) {
        // Scattering is left as it is, since it colours the absorption points and gives none of
        // its own in these tests. Values set before this call are taken up by the rebuild at its
        // end.
        block()->SetValue(on, 0, 1);
        block()->SetValue(off, 0, 0);
        mGrid->buildPreview(0);
    }
};

using VolumeGridChannelCache = VolumeGridTest::FolderTest;

TEST_F(VolumeGridChannelCache, LargeGridsAreResampledOnAMillionCells) {
    struct Case {
        const char* what;
        int size;
    };
    // 2048 is a multiple of the internal nodes' 128, so that grid is stored as tiles; its cell product
    // (2048³) does not fit 32 bits.
    const Case cases[] = {{"200 cubed", 200}, {"2048 cubed of tiles", 2048}};
    for (const Case& c : cases) {
        const std::filesystem::path file = mFolder / "big.vdb";
        // The far corner is inclusive, hence size - 1.
        VolumeGridTest::writeVdb(file, {filledGrid("density", openvdb::Coord(0), openvdb::Coord(c.size - 1), 1.f)});
        VolumeGridFrame frame;
        frame.valid = true;
        frame.file1 = Io::Path::fromNative(file.string());
        ChannelDataMapping channel;
        channel.enabled = true;
        channel.gridPresent = 1;
        channel.gridName = u"density";
        PreviewChannelCache cache;
        const AxisBox noBox;
        buildChannelCache(cache, channel, NONE, 7, {frame, noBox, false}, 1.f);
        // Both grids exceed a million cells, 200 cubed being 8 million, so they are brought down
        // to 100 cells a side and 100 * 100 * 100 = 1000000 in total.
        EXPECT_EQ(cache.resolution, (std::array<i32, 3>{100, 100, 100})) << c.what;
        EXPECT_EQ(cache.cellCount(), 1000000) << c.what;
        // The sums run over the cells, so with a density of 1 the last one is about the cell
        // count. The tolerance leaves room for float rounding over a million additions.
        EXPECT_NEAR(cache.rawSums.back(), 1000000.f, 100.f) << c.what;
    }
}

TEST_F(VolumeGridChannelCache, ConstantChannelsAndUnreadableFiles) {
    VolumeGridFrame frame;
    frame.valid = true;
    // The path leads nowhere on purpose: a constant channel has to work without opening a file.
    frame.file1 = u"/nowhere/gone.vdb";
    AxisBox box;
    box.include(Pos(0.f, -3.f, 1.f));
    box.include(Pos(2.f, -1.f, 5.f));
    ChannelDataMapping constant;
    constant.enabled = true;
    PreviewChannelCache cache;
    // A constant channel covers the preview box, turned back from the scene's frame into the files'.
    buildChannelCache(cache, constant, constant, 1, {frame, box, true}, 1.f);
    ASSERT_EQ(cache.cellCount(), 1);
    // The flip takes a file point (x, y, z) to (x, -z, y), so the way back is (x, z, -y). The
    // scene's z range 1 to 5 becomes y, and its y range -3 to -1 becomes z from 1 to 3.
    EXPECT_EQ(cache.box.min, Pos(0.f, 1.f, 1.f));
    EXPECT_EQ(cache.box.max, Pos(2.f, 5.f, 3.f));
    EXPECT_EQ(cache.cellColors[0], Rgb(1.f, 1.f, 1.f, 1.f));
    buildChannelCache(cache, constant, NONE, 1, {frame, box, false}, 1.f);
    EXPECT_EQ(cache.cellColors[0], Rgb(0.f)) << "no second channel colours nothing";

    ChannelDataMapping grid = constant;
    grid.gridPresent = 1;
    grid.gridName = u"density";
    // The cache still holds the one cell of the call before, so a count of 0 also shows that a
    // failed read clears old content.
    buildChannelCache(cache, grid, NONE, 1, {frame, box, false}, 1.f);
    EXPECT_EQ(cache.cellCount(), 0) << "a file that cannot be read gives no cells";
    // A channel that is switched off is recorded without its grid name, although the mapping
    // passed in still has one.
    grid.enabled = false;
    buildChannelCache(cache, grid, NONE, 1, {frame, box, false}, 1.f);
    EXPECT_EQ(cache.channel.kind, 1);
    EXPECT_TRUE(cache.channel.gridName.isEmpty());
}

TEST(VolumeGridBlackbody, PreviewColoursFollowTheIntegratedSpectrum) {
    // The preview interpolates between colours integrated a mired apart; every temperature it shows, including the
    // cut-off, those just past a node and those beyond the interpolated range, stays close to the integration.
    for (const f32 kelvin :
         {798.f, 798.5f, 801.f, 1000.f, 1333.3f, 2500.f, 6500.f, 20000.f, 99999.f, 100001.f, 250000.f}) {
        // A mired is a million divided by the kelvins. 1000 K falls on the whole number 1000,
        // while 798 K gives 1253.1 and 801 K gives 1248.4, so the list has values on and between
        // the nodes.
        const Rgb exact = normalizedBlackbodyRgb(kelvin);
        const Rgb shown = previewBlackbodyColor(kelvin);
        // The integrated spectrum can give components below 0, which can't be shown; the preview
        // cuts them at 0, and the expected value has to do the same.
        EXPECT_NEAR(shown.r, std::max(exact.r, 0.f), 1e-5f) << kelvin;
        EXPECT_NEAR(shown.g, std::max(exact.g, 0.f), 1e-5f) << kelvin;
        EXPECT_NEAR(shown.b, std::max(exact.b, 0.f), 1e-5f) << kelvin;
        EXPECT_EQ(shown.a, 0.f) << kelvin;
    }
    EXPECT_EQ(previewBlackbodyColor(797.9f), Rgb(0.f)) << "below the cut-off";
    // NaN fails any comparison with the cut-off, so it needs to end in black by design and not by
    // passing as a warm temperature.
    EXPECT_EQ(previewBlackbodyColor(std::nanf("")), Rgb(0.f));
}

TEST_F(VolumeGridChannelCache, MappedColoursOfTheThreeModes) {
    ChannelDataMapping mapping;
    mapping.mappingMode = ChannelDataMapping::GRADIENT;
    mapping.gradient.addStop(Scatter::rgbToHsv(Rgb(1.f, 0.f, 0.f)), 0.f);
    mapping.gradient.addStop(Scatter::rgbToHsv(Rgb(1.f, 1.f, 0.f)), 1.f);
    mapping.mappingScale = 2.f;
    // 0.25 times the scale 2 is the position 0.5. Halfway from red to yellow the hue is 30, which
    // is (1, 0.5, 0), so green comes out as half of red.
    const Rgb half = mappedChannelColor(0.25f, mapping, 1.f);
    const float shaped = mapping.curve(0.5f) / 2.f;
    EXPECT_NEAR(half.r, shaped, 1e-5f) << "the gradient at 0.5 times the curve there, over the scale";
    EXPECT_NEAR(half.g, 0.5f * shaped, 1e-5f);
    mapping.mappingMode = ChannelDataMapping::BLACKBODY;
    // The mapping scale is still 2 here, yet 700 stays below the cut-off. The blackbody mode
    // therefore takes the sample times the multiplier as kelvins and leaves the scale aside.
    EXPECT_EQ(mappedChannelColor(700.f, mapping, 1.f), Rgb(0.f)) << "below 798 K";
    EXPECT_GT(mappedChannelColor(1000.f, mapping, 1.f).r, 0.f);
    // A mode outside the known three is an error and must not fall back silently to one of them.
    mapping.mappingMode = 3;
    EXPECT_THROW(mappedChannelColor(1.f, mapping, 1.f), Exception);
    mapping.mappingMode = ChannelDataMapping::RAW;
    mapping.multiplier = 2.f;
    mapping.color = Rgb(0.5f, 1.f, 0.f, 1.f);
    // Red is 0.5 * 0.5 * 2 = 0.5 and about 0.73 after gamma; green is 0.5 * 1 * 2 = 1, the upper
    // limit; blue is multiplied by 0.
    const Rgb shown = previewSampleColor(Rgb(0.5f, 0.5f, 0.5f, 1.f), mapping, 1.f);
    EXPECT_NEAR(shown.r, std::pow(0.5f, 0.45454544f), 1e-2f) << "times colour and multiplier, gamma-corrected";
    EXPECT_FLOAT_EQ(shown.g, 1.f) << "clamped";
    EXPECT_FLOAT_EQ(shown.b, 0.f);
}

TEST_F(VolumeGridPreviewTest, StrongEmissionIsCappedByTheQuality) {
    struct Case {
        float quality;
        i32 points;
    };
    // Both counts fit 1000 + quality * 99000: quality 1 gives 100000 and 0.001 gives 1099. The
    // grid value of 1000 is there to push the emission past either cap.
    for (const Case& c : {Case{1.f, 100000}, Case{0.001f, 1099}}) {
        load({VolumeGridTest::floatGrid("fire", 1000.f)}, c.quality);
        block()->SetValue(VG_EMISSION_MODE, 0, 0);
        only(VG_EMISSION_ON, VG_ABSORPTION_ON);
        EXPECT_EQ(mGrid->previewPoints().size(), c.points) << c.quality;
    }
}

TEST_F(VolumeGridPreviewTest, AbsorptionPointsFollowTheDensity) {
    // Density 1 at x < 0, active zeros at x >= 0 so that the box covers both halves.
    auto grid = openvdb::FloatGrid::create(0.f);
    grid->setName("density");
    grid->tree().fill(openvdb::CoordBBox(openvdb::Coord(-10, 0, 0), openvdb::Coord(-1, 9, 9)), 1.f, true);
    grid->tree().fill(openvdb::CoordBBox(openvdb::Coord(0, 0, 0), openvdb::Coord(9, 9, 9)), 0.f, true);
    load({grid}, 1.f);
    block()->SetValue(VG_ABSORPTION_MAPPING_ON, 0, 0);
    block()->SetValue(VG_SCATTERING_ON, 0, 1);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    const Stack<PreviewPoint>& points = mGrid->previewPoints();
    ASSERT_GT(points.size(), 100);
    for (const PreviewPoint& point : points) {
        EXPECT_LT(point.position.x, 1.f) << "within one cell of the density";
    }
    // The same inputs give the same points; a mapping change re-maps without sampling the grids again.
    const Stack<PreviewPoint> before = points;
    // Taken ahead of both the plain rebuild and the mapping change, so the one comparison below
    // covers the two of them.
    const i64 samples = StandIn::sampleGridCalls();
    mGrid->buildPreview(0);
    ASSERT_EQ(points.size(), before.size());
    for (i32 i = 0; i < before.size(); ++i) {
        EXPECT_EQ(points[i].position, before[i].position);
    }
    block()->SetValue(VG_ABSORPTION_MAPPING_ON, 0, 1);
    mGrid->writeChannelMapping(ABSORPTION_MAPPING, mGrid->readChannelMapping(ABSORPTION_MAPPING, 0), 0);
    EXPECT_EQ(StandIn::sampleGridCalls(), samples);
    EXPECT_FALSE(mGrid->previewPoints().empty());
}

TEST_F(VolumeGridPreviewTest, ScatteringColoursTheAbsorptionPoints) {
    load({VolumeGridTest::floatGrid("density", 5.f)}, 1.f);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    block()->SetValue(VG_SCATTERING_ON, 0, 0);
    mGrid->buildPreview(0);
    ASSERT_FALSE(mGrid->previewPoints().empty());
    for (const PreviewPoint& point : mGrid->previewPoints()) {
        EXPECT_EQ(Rgb(point.color.r, point.color.g, point.color.b), Rgb(0.f)) << "scattering off: black";
    }
    block()->SetValue(VG_SCATTERING_ON, 0, 1);
    // With the mapping off the tint is shown without passing through gradient and curve: 0.25
    // becomes about 0.53 after gamma, and 1 stays 1.
    block()->SetValue(VG_SCATTERING_MAPPING_ON, 0, 0);
    block()->SetValue(VG_SCATTERING_TINT, 0, Color(0.25f, 1.f, 0.f));
    mGrid->buildPreview(0);
    ASSERT_FALSE(mGrid->previewPoints().empty());
    const Rgb c = mGrid->previewPoints()[0].color;
    EXPECT_NEAR(c.r, std::pow(0.25f, 0.45454544f), 1e-2f) << "a constant scattering gives its tint after gamma";
    EXPECT_NEAR(c.g, 1.f, 1e-3f);
}

TEST_F(VolumeGridPreviewTest, ColdBlackbodyEmitsNothing) {
    load({VolumeGridTest::floatGrid("temperature", 700.f)}, 1.f);
    // The grid name temperature makes the first load choose mode 2, on which the temperatures
    // below depend.
    ASSERT_EQ(block()->GetInt(VG_EMISSION_MODE), 2);
    // The sample is multiplied by this scale: 700 * 1 lies below the 798 K cut-off and gives no
    // points, while 700 * 3 = 2100 K glows.
    block()->SetValue(VG_TEMPERATURE_SCALE, 0, 1.f);
    only(VG_EMISSION_ON, VG_ABSORPTION_ON);
    EXPECT_TRUE(mGrid->previewPoints().empty());
    block()->SetValue(VG_TEMPERATURE_SCALE, 0, 3.f);
    mGrid->buildPreview(0);
    EXPECT_FALSE(mGrid->previewPoints().empty());
}

TEST_F(VolumeGridPreviewTest, FlipFrameTurnsYUpIntoZUp) {
    load({filledGrid("density", openvdb::Coord(0, 0, 0), openvdb::Coord(3, 5, 7), 1.f)}, 1.f);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    block()->SetValue(VG_FLIP_FRAME, 0, 0);
    mGrid->buildPreview(0);
    const Stack<PreviewPoint> plain = mGrid->previewPoints();
    // Voxels are centred on whole indices, so the box reaches half a cell beyond them: indices 0
    // to 7 cover -0.5 to 7.5.
    EXPECT_EQ(mGrid->previewBox().max, Pos(3.5f, 5.5f, 7.5f));
    block()->SetValue(VG_FLIP_FRAME, 0, 1);
    mGrid->buildPreview(0);
    // The file's z range -0.5 to 7.5 turns into y from -7.5 to 0.5, and its y range becomes z.
    EXPECT_EQ(mGrid->previewBox().min, Pos(-0.5f, -7.5f, -0.5f));
    EXPECT_EQ(mGrid->previewBox().max, Pos(3.5f, 0.5f, 5.5f));
    const Stack<PreviewPoint>& flipped = mGrid->previewPoints();
    ASSERT_EQ(flipped.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    for (i32 i = 0; i < plain.size(); ++i) {
        const Pos& p = plain[i].position;
        // Comparing by index works because the flip must not disturb which points are drawn or
        // their order.
        EXPECT_EQ(flipped[i].position, Pos(p.x, -p.z, p.y));
    }
    EXPECT_FLOAT_EQ(block()->GetFloat(VG_ICON_SIZE), 0.5f * 8.f) << "half the larger of the x and y extents";
}

TEST_F(VolumeGridPreviewTest, ChannelMaximumIsOneWithoutAReadableGrid) {
    load({VolumeGridTest::floatGrid("density", 4.f)});
    EXPECT_FLOAT_EQ(mGrid->channelMaxValue(VG_ABSORPTION_CHANNEL), 4.f);
    EXPECT_FLOAT_EQ(mGrid->channelMaxValue(VG_SCATTERING_CHANNEL), 1.f) << "constant";
    // The list still names the file and the object counts as loaded, so this reaches the case
    // where the read itself fails.
    VolumeGridTest::writeText(mFolder / "grid.vdb", "no longer a grid");
    EXPECT_FLOAT_EQ(mGrid->channelMaxValue(VG_ABSORPTION_CHANNEL), 1.f);
}

TEST_F(VolumeGridPreviewTest, FrameFollowsTheTimeAndReportsUnreadableFiles) {
    for (const char* name : {"puff_1.vdb", "puff_2.vdb"}) {
        vdb(name, {VolumeGridTest::floatGrid("density")});
    }
    // The second puff file is found as part of the sequence, which is why frame 2 has a file to
    // read further down.
    mGrid->applyFileList({at("puff_1.vdb")}, 0);
    const TimeValue tpf = GetTicksPerFrame();
    mGrid->updateFrame(tpf);
    EXPECT_EQ(mGrid->cachedFrame().file1.fileName(), u"puff_1.vdb");
    EXPECT_EQ(mGrid->frameGrids().size(), 1);
    // Damaged after the list was applied, so the failure can surface only when the time moves to
    // this frame. The cached frame must then turn invalid instead of keeping puff_1.
    VolumeGridTest::writeText(mFolder / "puff_2.vdb", "broken");
    mGrid->updateFrame(2 * tpf);
    EXPECT_FALSE(mGrid->cachedFrame().valid);
    EXPECT_FALSE(mGrid->statusText().isEmpty());
    EXPECT_TRUE(mGrid->gridStatsText().startsWith(mGrid->statusText() + u"\r\n\r\nFrame: X"));
}

TEST_F(VolumeGridPreviewTest, StatsTextDescribesFrameAndGrids) {
    EXPECT_EQ(mGrid->gridStatsText(), u"\r\n\r\nGrids:\r\n");
    const Io::Path file = vdb("sim.vdb", {filledGrid("density", openvdb::Coord(0), openvdb::Coord(1, 2, 3), 1.f),
                                          VolumeGridTest::vectorGrid("vel")});
    mGrid->applyFileList({file}, 0);
    // Without the flip the size is printed in the file's axis order. Indices 0 to 1, 0 to 2 and 0
    // to 3 give 2 x 3 x 4 = 24 cells.
    block()->SetValue(VG_FLIP_FRAME, 0, 0);
    mGrid->buildPreview(0);
    // The text depends on the unit set in Max, so the expected suffix is read from how a zero is
    // formatted.
    const String zero(FormatUniverseValue(0.f));
    const String unit = zero.endsWith(u"m") ? String(u" m") : String();
    EXPECT_EQ(mGrid->gridStatsText(), u"sim.vdb  (" + file.genericStr() + u")\r\nSize: 2.000x3.000x4.000" + unit +
                                          u"\r\nTotal cells: 24\r\nCells dim: 2x3x4\r\n\r\nGrids:\r\n"
                                          u"    density [float | 24 cells]\r\n    vel [3 floats | 1 cells]\r\n");
}

TEST_F(VolumeGridPreviewTest, ViewportsShowTheIconTheBoxAndThePoints) {
    const auto legacy = [&] {
        ViewExp view;
        mGrid->Display(0, nullptr, &view, 0);
        return view.getGW()->records();
    };
    block()->SetValue(VG_ICON_SIZE, 0, 2.f);
    std::vector<GraphicsWindow::Record> icon = legacy();
    // One record for the square and 20 for the hatch lines make 21, so anything above that is the
    // text.
    ASSERT_GT(icon.size(), 21u) << "the square, 10 pairs of hatch lines and the text";
    EXPECT_TRUE(icon[0].closed);
    EXPECT_EQ(icon[0].points.size(), 4u);
    EXPECT_EQ(icon[0].points[0], Point3(-2.f, -2.f, 0.f));
    for (const GraphicsWindow::Record& record : icon) {
        for (const Point3& p : record.points) {
            EXPECT_LE(std::abs(p.x), 2.f + 1e-5f);
            EXPECT_LE(std::abs(p.y), 2.f + 1e-5f);
        }
    }
    Box3 bounds;
    mGrid->GetLocalBoundBox(0, nullptr, nullptr, bounds);
    EXPECT_EQ(bounds.pmin, Point3(-2.f, -2.f, 0.f));
    // The icon reaches its size to both sides of the origin, and its height of 0.4 is a fifth of
    // the size 2.
    EXPECT_EQ(bounds.pmax, Point3(2.f, 2.f, 0.4f));

    load({filledGrid("density", openvdb::Coord(0), openvdb::Coord(3), 1.f)}, 0.001f);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    const std::vector<GraphicsWindow::Record> drawn = legacy();
    ASSERT_EQ(drawn.size(), size_t(1 + mGrid->previewPoints().size()));
    // Eight corners meet three edges each, so a single stroke can't draw the box without going
    // over three edges twice: 12 + 3 = 15 segments, or 16 points.
    EXPECT_EQ(drawn[0].points.size(), 16u) << "the box's 12 edges";
    EXPECT_EQ(drawn[1].kind, GraphicsWindow::Record::MARKER);
    int faces = -1;
    int vertices = -1;
    mGrid->PolygonCount(0, faces, vertices);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(vertices, 8 + mGrid->previewPoints().size());
    mGrid->GetLocalBoundBox(0, nullptr, nullptr, bounds);
    // Four voxels cover -0.5 to 3.5. The flip is on by default, so y runs from -3.5 to 0.5 while x
    // and z end at 3.5.
    EXPECT_EQ(bounds.pmax, Point3(3.5f, 0.5f, 3.5f));

#if VANTOR_MAX_VERSION >= 2015
    using namespace MaxSDK::Graphics;
    ASSERT_NE(mGrid->GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID), nullptr);
    IRenderItemContainer items;
    UpdateDisplayContext context;
    UpdateNodeContext node;
    mGrid->UpdatePerNodeItems(context, node, items);
    ASSERT_EQ(items.GetNumberOfRenderItems(), 2u) << "the points and the box";
    for (size_t i = 0; i < items.GetNumberOfRenderItems(); ++i) {
        EXPECT_EQ(items.GetRenderItem(i).GetVisibilityGroup(), RenderItemVisible_Gizmo);
    }
    // The points come first in the container; the reload test below also takes them from index 0.
    EXPECT_NE(dynamic_cast<CustomMarkerRenderItem*>(items.GetRenderItem(0).GetCustomImplementation()), nullptr);
#endif
}

#if VANTOR_MAX_VERSION >= 2015
TEST_F(VolumeGridPreviewTest, APointItemDrawsThePointsItWasMadeWithAfterAReload) {
    using namespace MaxSDK::Graphics;
    load({filledGrid("density", openvdb::Coord(0), openvdb::Coord(3), 1.f)}, 0.001f);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    const size_t made = size_t(mGrid->previewPoints().size());
    ASSERT_GT(made, 0u);
    IRenderItemContainer items;
    UpdateDisplayContext context;
    UpdateNodeContext nodeContext;
    mGrid->UpdatePerNodeItems(context, nodeContext, items);
    // A plain pointer into the render item, so `items` has to outlive its use.
    auto* const points = dynamic_cast<CustomMarkerRenderItem*>(items.GetRenderItem(0).GetCustomImplementation());
    ASSERT_NE(points, nullptr);
    // The viewport may draw the items it holds once more before it asks for new ones.
    load({filledGrid("density", openvdb::Coord(0), openvdb::Coord(7), 1.f)}, 0.01f);
    only(VG_ABSORPTION_ON, VG_EMISSION_ON);
    // The check at the end would prove nothing if both previews happened to have the same number
    // of points.
    ASSERT_NE(size_t(mGrid->previewPoints().size()), made);
    INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    VirtualDevice device;
    DrawContext dc(device);
    dc.SetCurrentNode(node);
    // The grid's list has been replaced by now, so the item must still have access to the points
    // it was created with.
    points->Realize(dc);
    EXPECT_EQ(points->markerCount(), made);
    GetCOREInterface()->DeleteNode(node, FALSE);
}
#endif

} // namespace
} // namespace Tulmar::Vantor
