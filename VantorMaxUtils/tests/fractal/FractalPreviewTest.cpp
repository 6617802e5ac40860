// The fractal's viewport previews: the sphere, the shaded image ray-marched per pixel block and the point cloud, in
// the legacy and the Nitrous display, with picking and snapping through the sphere.

#include "ProxyFixture.h"

#include "VantorMaxUtils/FractalObject/FractalObject.h"
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"
#include "VantorMaxUtils/FractalObject/FractalShadedPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Tulmar::Vantor {
namespace {

using Records = std::vector<GraphicsWindow::Record>;
// Both sizes are primes, so no stride from 2 to 11 divides them and the last block in each
// direction is a partial one. Round sizes would let a loop that drops the remainder pass.
constexpr int WIDTH = 103;
constexpr int HEIGHT = 61;

class FractalPreviewTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        MaxSDK::Graphics::GetIDisplayManager()->setRetainedMode(true);
        mFractal = static_cast<FractalObject*>(fractalObjectClassDesc().Create());
        mNode = GetCOREInterface()->CreateObjectNode(mFractal);
    }
    void TearDown() override {
        // A test may have switched to the legacy display. The mode is put back here so that this
        // also happens when a failed ASSERT has left the test early.
        MaxSDK::Graphics::GetIDisplayManager()->setRetainedMode(true);
        MaxStandIn::resetScene();
    }

    IParamBlock2* block() { return mFractal->GetParamBlock(0); }
    void place(const Point3& at) {
        Matrix3 tm = TransMatrix(at);
        mNode->SetNodeTM(0, tm);
    }
    /// A perspective view of WIDTH × HEIGHT pixels from `eye` down the world's -Z axis.
    void lookFrom(const Point3& eye, const float fov = 1.0471976f, const bool perspective = true) {
        mView.setView(TransMatrix(-eye), 10.f, WIDTH, HEIGHT);
        mView.setProjection(perspective, fov, 100.f);
    }
    Records display() {
        // Without the clearing, the records of earlier displays would still be in the list. The
        // result is a copy, so a test can hold it while it draws again.
        mView.getGW()->clearRecords();
        mFractal->Display(0, mNode, &mView, 0);
        return mView.getGW()->records();
    }
    /// The records of the last shaded preview.
    std::vector<PixelSample> samples() const {
        // Call this only after a shaded display, since there is no buffer before one. The copy
        // matters because the next display with the same pixel count writes into the same memory.
        const PixelSample* first = mFractal->shadedSamples();
        return std::vector<PixelSample>(first, first + mFractal->shadedWidth() * mFractal->shadedHeight());
    }
    // Bytes are compared, with no tolerance, so even 0 and -0 would differ. The size test comes
    // first to keep memcmp inside both buffers.
    static bool sameSamples(const std::vector<PixelSample>& a, const std::vector<PixelSample>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PixelSample)) == 0;
    }

    FractalObject* mFractal = nullptr;
    INode* mNode = nullptr;
    ViewExp mView;
};

// One ray is traced per block of stride × stride pixels, and a partial block counts as a whole
// one. The stride is 1 minus the stored resolution: -4 gives 5, so ceil(103 / 5) × ceil(61 / 5) =
// 21 × 13 = 273 rays, and -10 gives 11, so 10 × 6 = 60. Rays that miss the sphere are counted too.
TEST_F(FractalPreviewTest, TheStrideSetsHowManyRaysTheShadedPreviewTraces) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    lookFrom(Point3(0.f, 0.f, 5.f));
    const struct {
        int resolution;
        u64 rays;
    } cases[] = {
        {0, 6283}, {-4, 273}, {-10, 60},
        // Stored values outside the parameter's range still give strides of 1 to 11.
        {1, 6283}, {-20, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        block()->SetValue(FR_PREVIZ_RESOLUTION, 0, c.resolution);
        const u64 before = StandIn::fractalIntersectCalls();
        display();
        EXPECT_EQ(StandIn::fractalIntersectCalls() - before, c.rays);
        EXPECT_EQ(mFractal->shadedWidth(), WIDTH);
        EXPECT_EQ(mFractal->shadedHeight(), HEIGHT);
    }
}

// In i32 arithmetic 1 minus the smallest value overflows, so the resolution has to be limited or
// widened before the stride is formed from it.
TEST_F(FractalPreviewTest, TheStrideStaysInOneToEleven) {
    const struct {
        i32 resolution;
        i32 stride;
    } cases[] = {{0, 1}, {-4, 5}, {-10, 11}, {1, 1}, {-20, 11}, {std::numeric_limits<i32>::min(), 11},
                 {std::numeric_limits<i32>::max(), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(shadedPreviewStride(c.resolution), c.stride) << c.resolution;
    }
}

TEST_F(FractalPreviewTest, EveryPixelOfEveryBlockIsWrittenAlsoInThePartialLastColumn) {
    // From 1.5 units the unit sphere fills the whole 60° view.
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    block()->SetValue(FR_PREVIZ_RESOLUTION, 0, -4);
    lookFrom(Point3(0.f, 0.f, 1.5f));
    const Records records = display();
    EXPECT_EQ(records.size(), size_t(WIDTH * HEIGHT)) << "a marker per pixel";
    const Point3 eye(0.f, 0.f, 1.5f);
    for (const PixelSample& sample : samples()) {
        ASSERT_GT(sample.shade, 0.4f);
        ASSERT_LE(sample.shade, 1.f);
        // Each pixel lies at its block's hit distance, between the nearest and the farthest visible point.
        const float distance = Length(Point3(sample.x, sample.y, sample.z) - eye);
        // Straight ahead the hit is 1.5 - 1 = 0.5 away. The farthest visible point is where a ray
        // just touches the sphere, sqrt(1.5² - 1²) = 1.118 away.
        ASSERT_GE(distance, 0.5f - 1e-4f);
        ASSERT_LE(distance, std::sqrt(1.5f * 1.5f - 1.f) + 1e-4f);
    }
    // Moved out of sight, the same buffer is overwritten with misses.
    place(Point3(100.f, 0.f, 0.f));
    // A miss draws no marker, but the buffer keeps its size, so each old hit has to be replaced by
    // -1; otherwise the sphere would still show at its former place.
    EXPECT_TRUE(display().empty());
    for (const PixelSample& sample : samples()) {
        ASSERT_EQ(sample.shade, -1.f);
    }
}

TEST_F(FractalPreviewTest, TheShadedPreviewKeepsTheViewportsOrientationAndColour) {
    // The sphere above the view's centre shows in the upper rows, centred across.
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    block()->SetValue(FR_PREVIZ_RESOLUTION, 0, 0);
    place(Point3(0.f, 2.f, 0.f));
    mNode->SetWireColor(0x000000FF);
    lookFrom(Point3(0.f, 0.f, 10.f));
    const Records records = display();
    ASSERT_FALSE(records.empty());
    const std::vector<PixelSample> all = samples();
    int left = 0;
    int right = 0;
    for (int x = 0; x < WIDTH; ++x) {
        for (int y = 0; y < HEIGHT; ++y) {
            // Samples lie column by column with row 0 at the top: pixel (x, y) is at y + x × 61,
            // so (2, 5) is sample 127. A block of columns is thus one unbroken range of the
            // buffer, and column blocks can be traced in parallel without sharing a sample.
            if (all[size_t(y + x * HEIGHT)].shade >= 0.f) {
                EXPECT_LT(y, HEIGHT / 2) << x;
                (x < WIDTH / 2 ? left : right) += 1;
            }
        }
    }
    // The middle column, x = 51, falls to the right half, which therefore has 52 columns against
    // 51. A symmetric sphere may differ by that one column, at most 61 hits.
    EXPECT_NEAR(left, right, HEIGHT);
    for (const GraphicsWindow::Record& record : records) {
        ASSERT_EQ(record.kind, GraphicsWindow::Record::MARKER);
        EXPECT_EQ(record.marker, POINT_MRKR);
        EXPECT_NEAR(Length(record.points[0] - Point3(0.f, 2.f, 0.f)), 1.f, 1e-4f) << "stride 1: on the sphere";
        EXPECT_EQ(record.color.y, 0.f) << "the red wire colour, shaded";
        EXPECT_EQ(record.color.z, 0.f);
        EXPECT_GE(record.color.x, 0.f);
        EXPECT_LE(record.color.x, 1.f);
    }
}

// This repeats the display's trace on one thread from the same camera, node matrix and
// configuration and demands identical bits, so a block's result may not depend on the thread that
// runs it or on the order of the blocks.
TEST_F(FractalPreviewTest, TheParallelTraceEqualsTheSerialOne) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    block()->SetValue(FR_PREVIZ_RESOLUTION, 0, -2);
    place(Point3(0.3f, -0.2f, 0.f));
    lookFrom(Point3(0.f, 0.f, 4.f));
    display();
    CameraData camera;
    ASSERT_TRUE(makeViewportCamera(mView, camera));
    VolumeFractalObjectConfig config;
    Interval valid = FOREVER;
    mFractal->fillVolumeConfig(config, 0, nullptr, valid);
    // The stride of 3 must match the resolution of -2 set above. The 103 columns then make 34
    // blocks of 3 and one of 1, which is 35.
    const FractalShadedPreview preview(camera, WIDTH, HEIGHT, 3, mNode->GetObjectTM(0), config);
    EXPECT_EQ(preview.columnBlockCount(), 35);
    std::vector<PixelSample> serial(size_t(WIDTH * HEIGHT));
    for (i32 block = 0; block < preview.columnBlockCount(); ++block) {
        preview.traceColumnBlock(block, serial.data());
    }
    EXPECT_TRUE(sameSamples(samples(), serial));
}

// 3.1241393 is 179° in radians and 3.6 is about 206°. The width of the image plane grows with
// tan(fov / 2), which has no bound towards 180° and turns negative beyond it, so an unlimited
// angle would mirror the rays.
TEST_F(FractalPreviewTest, AFieldOfViewAbove179DegreesTracesAs179) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    lookFrom(Point3(0.f, 0.f, 3.f), 3.1241393f);
    display();
    const std::vector<PixelSample> widest = samples();
    lookFrom(Point3(0.f, 0.f, 3.f), 3.6f);
    display();
    EXPECT_TRUE(sameSamples(samples(), widest));
}

TEST_F(FractalPreviewTest, TheSampleBufferIsReallocatedOnlyWhenThePixelCountChanges) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    EXPECT_EQ(mFractal->shadedSamples(), nullptr);
    lookFrom(Point3(0.f, 0.f, 5.f));
    display();
    const PixelSample* first = mFractal->shadedSamples();
    ASSERT_NE(first, nullptr);
    // The window is turned on its side: the pixel count stays 6283 while width and height change
    // places, so the same memory must now serve columns of 103 samples instead of 61.
    mView.setView(TransMatrix(Point3(0.f, 0.f, -5.f)), 10.f, HEIGHT, WIDTH);
    display();
    EXPECT_EQ(mFractal->shadedSamples(), first) << "61 × 103 has as many pixels";
    EXPECT_EQ(mFractal->shadedWidth(), HEIGHT);
    mView.setView(TransMatrix(Point3(0.f, 0.f, -5.f)), 10.f, 0, HEIGHT);
    EXPECT_TRUE(display().empty());
    EXPECT_EQ(mFractal->shadedSamples(), nullptr) << "an empty window frees the buffer";
}

// Display falls back to the sphere's 2048 faces here although Nitrous is on. For this preview type
// the Nitrous update yields no items, so without the fallback nothing would show the object.
TEST_F(FractalPreviewTest, AParallelViewShowsTheSphereInsteadOfTheShadedPreview) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 1);
    place(Point3(5.f, 0.f, 0.f));
    lookFrom(Point3(0.f, 0.f, 5.f), 1.f, false);
    const u64 before = StandIn::fractalIntersectCalls();
    const Records records = display();
    EXPECT_EQ(StandIn::fractalIntersectCalls(), before);
    ASSERT_EQ(records.size(), 2048u) << "one triangle per sphere face";
    EXPECT_EQ(records[0].kind, GraphicsWindow::Record::POLYLINE);
    EXPECT_NEAR(Length(records[0].points[0] - Point3(5.f, 0.f, 0.f)), 1.f, 1e-5f) << "through the node";
}

// The preview type keeps its default here. With retained mode on, Display leaves the sphere to the
// Nitrous render items; drawing it as well would show it twice.
TEST_F(FractalPreviewTest, TheSphereIsDrawnHereOnlyWithoutNitrous) {
    lookFrom(Point3(0.f, 0.f, 5.f));
    EXPECT_TRUE(display().empty());
    MaxSDK::Graphics::GetIDisplayManager()->setRetainedMode(false);
    EXPECT_EQ(display().size(), 2048u);
}

TEST_F(FractalPreviewTest, ThePointCloudIsDrawnThroughTheNodeAndBuiltOnce) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 2);
    place(Point3(0.f, 0.f, 7.f));
    // Read as 0x00BBGGRR this is red 0x99, green 0x66 and blue 0x33, or 0.6, 0.4 and 0.2. Three
    // different values reveal swapped channels.
    mNode->SetWireColor(0x00336699);
    lookFrom(Point3(0.f, 0.f, 20.f));
    const u64 before = StandIn::fractalIntersectCalls();
    const Records records = display();
    EXPECT_EQ(StandIn::fractalIntersectCalls() - before, 1000u);
    ASSERT_EQ(records.size(), 1000u);
    EXPECT_EQ(records[0].marker, MarkerType(22));
    EXPECT_NEAR(Length(records[0].points[0] - Point3(0.f, 0.f, 7.f)), 1.f, 1e-5f);
    EXPECT_NEAR(records[0].color.x, 0x99 / 255.f, 1e-6f);
    EXPECT_NEAR(records[0].color.y, 0x66 / 255.f, 1e-6f);
    EXPECT_NEAR(records[0].color.z, 0x33 / 255.f, 1e-6f);
    const u64 afterFirst = StandIn::fractalIntersectCalls();
    EXPECT_EQ(display().size(), 1000u);
    EXPECT_EQ(StandIn::fractalIntersectCalls(), afterFirst) << "a redraw with nothing changed traces no ray";

    ProxyTest::TestMaterial* const material = new ProxyTest::TestMaterial;
    mNode->SetMtl(material);
    const Records shaded = display();
    EXPECT_EQ(shaded[0].color, Point3(0.5f, 0.5f, 0.5f)) << "the material's diffuse colour";
}

/// A map of one grey everywhere.
class GreyMap : public Texmap {
public:
    explicit GreyMap(const float grey)
        : mGrey(grey) {}
    Class_ID ClassID() override { return Class_ID(0x7e57f4ac, 1); }
    AColor EvalColor(ShadeContext&) override { return AColor(mGrey, mGrey, mGrey, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefTargetHandle Clone(RemapDir&) override { return new GreyMap(mGrey); }

private:
    float mGrey;
};

TEST_F(FractalPreviewTest, ATexmapFractalPreviewsTheFieldOfItsMap) {
    block()->SetValue(FR_PREVIZ_TYPE, 0, 2);
    block()->SetValue(FR_FRACTAL_TYPE, 0, 2);
    lookFrom(Point3(0.f, 0.f, 20.f));
    // Every ray of the cloud meets the unit sphere; the map decides where the field is.
    const struct {
        float grey;
        size_t points;
    } cases[] = {{1.f, 1000}, {0.f, 0}};
    // The second case starts with the cloud the first one left, so it also shows that a new map
    // discards the kept points; otherwise 1000 of them would still be drawn for grey 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey);
        block()->SetValue(FR_TEXMAP, 0, static_cast<Texmap*>(new GreyMap(c.grey)));
        EXPECT_EQ(display().size(), c.points);
    }
    block()->SetValue(FR_TEXMAP, 0, static_cast<Texmap*>(nullptr));
    EXPECT_TRUE(display().empty()) << "no map, no field";
}

TEST_F(FractalPreviewTest, EveryPreviewIsPickedAndSnappedThroughTheSphere) {
    place(Point3(3.f, 0.f, 0.f));
    // A parallel view: 10 pixels per unit around the window's centre.
    lookFrom(Point3(0.f, 0.f, 10.f), 1.f, false);
    const DWORD limits = mView.getGW()->getRndLimits();
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        block()->SetValue(FR_PREVIZ_TYPE, 0, type);
        // The node at x = 3 lies 30 pixels right of the centre, and the unit sphere has a radius
        // of 10 pixels. The first point is 5 pixels from the sphere's centre, the second 20 and so
        // outside.
        IPoint2 onSphere(WIDTH / 2 + 30, HEIGHT / 2 + 5);
        IPoint2 beside(WIDTH / 2 + 50, HEIGHT / 2);
        EXPECT_TRUE(mFractal->HitTest(0, mNode, POINT_RGN, TRUE, HIT_ABORTONHIT, &onSphere, &mView));
        EXPECT_FALSE(mFractal->HitTest(0, mNode, POINT_RGN, TRUE, 0, &beside, &mView));
        EXPECT_EQ(mView.getGW()->getRndLimits(), limits);
    }
    SnapInfo snap;
    // The cursor is about 2 pixels from the projected node origin, and the snap gives that origin,
    // not the surface point under the cursor. The miss below needs a SnapInfo of its own, because
    // this one already counts a hit.
    IPoint2 cursor(WIDTH / 2 + 32, HEIGHT / 2 + 1);
    mFractal->Snap(0, mNode, &snap, &cursor, &mView);
    EXPECT_EQ(snap.found, 1);
    EXPECT_EQ(snap.bestWorld, Point3(3.f, 0.f, 0.f));
    SnapInfo far;
    IPoint2 away(0, 0);
    mFractal->Snap(0, mNode, &far, &away, &mView);
    EXPECT_EQ(far.found, 0);
}

#if VANTOR_MAX_VERSION >= 2015

using namespace MaxSDK::Graphics;

/// The sphere's mesh display: one render item per request.
class SphereDisplay : public IMeshDisplay2 {
public:
    bool PrepareDisplay(GenerateMeshRenderItemsContext&) override {
        ++prepared;
        return true;
    }
    bool GetRenderItems(GenerateMeshRenderItemsContext& context, UpdateNodeContext&,
                        IRenderItemContainer& items) override {
        removedInvisible = context.removedInvisible();
        CustomRenderItemHandle item;
        item.Initialize();
        items.AddRenderItem(item);
        return true;
    }
    int prepared = 0;
    bool removedInvisible = false;
};

TEST_F(FractalPreviewTest, NitrousItemsComeOnlyForTheSphere) {
    auto* const display = static_cast<IObjectDisplay2*>(mFractal->GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID));
    ASSERT_EQ(display, static_cast<IObjectDisplay2*>(mFractal));
    EXPECT_TRUE(display->RequiresSupportForLegacyDisplayMode());
    UpdateDisplayContext context;
    UpdateNodeContext node;
    node.node = mNode;
    IRenderItemContainer items;
    EXPECT_FALSE(display->PrepareDisplay(context)) << "the sphere has no mesh display";
    EXPECT_FALSE(display->UpdatePerNodeItems(context, node, items));

    SphereDisplay sphereDisplay;
    const_cast<::Mesh&>(mFractal->sphere()).setDisplayInterfaceForTests(&sphereDisplay);
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        block()->SetValue(FR_PREVIZ_TYPE, 0, type);
        // The two items play the part of an earlier update's. For the sphere the update must clear
        // them and leave its single item; for the other types it must not touch the container, so
        // both remain.
        items.AddRenderItem(CustomRenderItemHandle());
        items.AddRenderItem(CustomRenderItemHandle());
        EXPECT_EQ(display->PrepareDisplay(context), type == 0);
        EXPECT_EQ(display->UpdatePerNodeItems(context, node, items), type == 0);
        EXPECT_EQ(items.GetNumberOfRenderItems(), type == 0 ? 1u : 2u) << "replaced only for the sphere";
        items.ClearAllRenderItems();
    }
    EXPECT_EQ(sphereDisplay.prepared, 1);
    EXPECT_TRUE(sphereDisplay.removedInvisible);
    // sphereDisplay is a local, while the mesh lives on after the test body, so the pointer must
    // be taken out before the test returns.
    const_cast<::Mesh&>(mFractal->sphere()).setDisplayInterfaceForTests(nullptr);
}

#else

TEST_F(FractalPreviewTest, NitrousItemsComeOnlyForTheSphere) {
    using namespace MaxSDK::Graphics;
    EXPECT_TRUE(mFractal->RequiresSupportForLegacyDisplayMode());
    // The sphere comes first, so its items would still be there in the later passes if the object
    // did not drop them for types 1 and 2.
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        block()->SetValue(FR_PREVIZ_TYPE, 0, type);
        EXPECT_EQ(mFractal->UpdateDisplay(0, UpdateDisplayContext()), type == 0);
        EXPECT_EQ(mFractal->GetRenderItems().GetNumberOfRenderItems() > 0, type == 0);
    }
}

#endif

} // namespace
} // namespace Tulmar::Vantor
