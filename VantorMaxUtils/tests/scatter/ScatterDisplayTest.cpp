// The scatter object's viewport presence: the display order, the colours, the counts and boxes, the classic
// drawing and hit testing, creation by mouse, and (2015) the Nitrous render items.

#include "ScatterFixture.h"

#include "VantorMaxShared/scatter/HsvColor.h"
#include "VantorMaxShared/scatter/ScatterDisplayOrder.h"
#include "VantorMaxUtils/Scatter/ScatterIcon.h"

#include "maxsdk/Nitrous.h"

#include <cmath>
#include <vector>

namespace ScatterTest {
namespace {

using Tulmar::Vantor::scatterInstanceColor;

TEST(ScatterDisplayOrder, SeedOneGivesItsKnownOutputsAndOrder) {
    // The exact outputs are fixed because the display order rests on them: another sequence would
    // show different instances for the same seed.
    DisplayOrderRandom random(1 + 3113);
    EXPECT_EQ(random.next(), 0xe4e721d1u);
    EXPECT_EQ(random.next(), 0x94550f35u);
    EXPECT_EQ(random.next(), 0x8b977b8bu);
    const Stack<i32> order = scatterDisplayOrder(10, 1);
    // The order is a permutation of the indices 0 to 9, each of them once.
    const std::vector<i32> expected = {9, 6, 7, 4, 3, 8, 2, 0, 5, 1};
    EXPECT_EQ(std::vector<i32>(order.begin(), order.end()), expected);
    EXPECT_TRUE(scatterDisplayOrder(0, 1).empty());
}

TEST(ScatterDisplayOrder, HsvToRgbCases) {
    struct Case {
        Rgb hsv;
        Rgb rgb;
    };
    // The hue is in degrees: 120 is pure green. With a saturation of 0 the hue of 200 has no
    // effect and the value 0.7 alone gives the grey.
    for (const Case& c : {Case{Rgb(0.f, 1.f, 1.f), Rgb(1.f, 0.f, 0.f)}, Case{Rgb(120.f, 1.f, 1.f), Rgb(0.f, 1.f, 0.f)},
                          Case{Rgb(200.f, 0.f, 0.7f), Rgb(0.7f, 0.7f, 0.7f)}}) {
        const Rgb got = hsvToRgb(c.hsv);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(got.a, 0.f);
    }
}

// Starts each test with a computed result of two instances, so the expected counts below are twice
// those of a single instance.
class ScatterDisplayTest : public ScatterFixture {
protected:
    void SetUp() override {
        ScatterFixture::SetUp();
        addPlane();
        model = addModel();
        set(SP_SURFACE_COUNT, 2);
        // The result is computed directly and a return of 0 means success, so the tests need no
        // pending work to finish.
        ASSERT_EQ(scatter->update(Interval(0, 0), 0), 0);
        ASSERT_EQ(scatter->getInstanceCount(), 2);
        // With a scale of 1, a unit is a pixel and the world origin lies at (320, 240).
        view.setView(Matrix3(), 1.f, 640, 480);
    }
    void previz(const int type) {
        set(SP_PREVIZ_TYPE, type);
        // The display data are rebuilt explicitly after the type is set, so they are up to date
        // for the very next call.
        scatter->refreshDisplayData(0);
    }
    int countRecords(GraphicsWindow::Record::Kind kind) {
        int n = 0;
        for (const auto& record : view.getGW()->records()) {
            n += record.kind == kind ? 1 : 0;
        }
        return n;
    }
    // One step of a mouse drag at x units from the centre. The matrix is a member, so the
    // placement made by the first click carries over to the later steps.
    int create(const int msg, const int point, const float x) {
        return scatter->GetCreateMouseCallBack()->proc(&view, msg, point, 0, IPoint2(int(320.f + x), 240), mat);
    }

    INode* model = nullptr;
    ViewExp view;
    Matrix3 mat;
};

TEST_F(ScatterDisplayTest, PolygonCountsAndBoxesByType) {
    struct Case {
        int type;
        int faces;
        int verts;
    };
    // Full: each displayed instance counts what its model's object reports.
    int modelFaces = 0;
    int modelVerts = 0;
    // The model's own counts are asked for rather than written as numbers, so the full case holds
    // whatever mesh the fixture builds.
    model->EvalWorldState(0).obj->PolygonCount(0, modelFaces, modelVerts);
    // For two instances: a box has 12 triangles and 8 vertices, which gives 24 and 16. The wire
    // box keeps the vertices but has no faces, a dot is one vertex, and the point cloud shows 100
    // points each.
    for (const Case& c : {Case{PREVIZ_NONE, 0, 0}, Case{PREVIZ_DOT, 0, 2}, Case{PREVIZ_BOX, 24, 16},
                          Case{PREVIZ_WIRE_BOX, 0, 16}, Case{PREVIZ_POINT_CLOUD, 0, 200},
                          Case{PREVIZ_FULL, 2 * modelFaces, 2 * modelVerts}}) {
        SCOPED_TRACE(c.type);
        previz(c.type);
        int faces = -1;
        int verts = -1;
        EXPECT_TRUE(scatter->PolygonCount(0, faces, verts));
        EXPECT_EQ(faces, c.faces);
        EXPECT_EQ(verts, c.verts);
        // The bounds are empty for the type that draws nothing, which is what lets the icon
        // determine the box alone.
        EXPECT_EQ(scatter->displayedBounds().isEmpty(), c.type == PREVIZ_NONE);
    }
    set(SP_DISPLAY_COUNT, 0);
    previz(PREVIZ_BOX);
    int faces = -1;
    int verts = -1;
    scatter->PolygonCount(0, faces, verts);
    EXPECT_EQ(faces, 0);
    Box3 box;
    set(SP_ICON_SIZE, 2.f);
    scatter->GetLocalBoundBox(0, scatterNode, &view, box);
    // The icon box reaches the icon size to each side in x and y, but rises from 0 in z.
    EXPECT_EQ(box.pmin, Point3(-2.f, -2.f, 0.f));
    EXPECT_EQ(box.pmax, Point3(2.f, 2.f, 2.f)) << "nothing displayed: the icon box alone";
    set(SP_DISPLAY_COUNT, 1000);
    previz(PREVIZ_WIRE_BOX);
    scatter->GetWorldBoundBox(0, scatterNode, &view, box);
    EXPECT_GE(box.pmax.x, 5.f) << "the instances on the plane";
}

TEST_F(ScatterDisplayTest, InstanceColoursFollowFreezeSelectionAndTheOriginalWireColour) {
    // The model is blue and the scatter red, so a colour taken from the wrong node shows at once.
    model->SetWireColor(RGB(0, 0, 200));
    scatterNode->SetWireColor(RGB(100, 0, 0));
    const Color modelColor(0.f, 0.f, 200.f / 255.f);
    const Color ownColor(100.f / 255.f, 0.f, 0.f);
    EXPECT_EQ(scatterInstanceColor(scatterNode, model, true), modelColor);
    EXPECT_EQ(scatterInstanceColor(scatterNode, model, false), ownColor);
    scatterNode->Freeze(TRUE);
    EXPECT_EQ(scatterInstanceColor(scatterNode, model, false), Color(DWORD(GetUIColor(COLOR_FREEZE))));
    EXPECT_EQ(scatterInstanceColor(scatterNode, model, true), modelColor) << "frozen with original colours";
    // The freeze is lifted first, so the selection is judged by itself.
    scatterNode->Freeze(FALSE);
    scatterNode->setSelected(true);
    const Color brighter = scatterInstanceColor(scatterNode, model, true);
    // Selection brightens by a factor of 1.33 with a limit of 1 per channel: 200 / 255 * 1.33 is
    // about 1.04, so the limit already applies here.
    EXPECT_NEAR(brighter.b, std::min(1.f, 200.f / 255.f * 1.33f), 1e-5f);
    model->SetWireColor(RGB(0, 0, 250));
    EXPECT_NEAR(scatterInstanceColor(scatterNode, model, true).b, 1.f, 1e-6f) << "capped";
}

TEST_F(ScatterDisplayTest, TheClassicWindowDrawsEachTypeAndTheIcon) {
    using Kind = GraphicsWindow::Record::Kind;
    previz(PREVIZ_NONE);
    scatter->Display(0, scatterNode, &view, 0);
    EXPECT_EQ(countRecords(Kind::MARKER), 0);
    // The icon's own strips are counted once with no instances shown, as the base for the wire box
    // counts below.
    const int iconStrips = countRecords(Kind::POLYLINE);
    EXPECT_GT(iconStrips, 4) << "square, circles and texts";
    // The view is shared by the drawings of this test, so its records are cleared before each
    // count that must stand alone.
    view.getGW()->clearRecords();
    previz(PREVIZ_DOT);
    scatter->Display(0, scatterNode, &view, 0);
    EXPECT_EQ(countRecords(Kind::MARKER), 2);
    view.getGW()->clearRecords();
    previz(PREVIZ_POINT_CLOUD);
    set(SP_POINT_CLOUD_FRACTION, 0.0005f);
    scatter->Display(0, scatterNode, &view, 0);
    // The share is taken per instance: 0.0005 * 10000 = 5 points, for two instances.
    EXPECT_EQ(countRecords(Kind::MARKER), 2 * 5) << "5 of the 10000 samples per instance";
    view.getGW()->clearRecords();
    previz(PREVIZ_WIRE_BOX);
    scatter->Display(0, scatterNode, &view, 0);
    // Each wire box is one polyline, so two instances add two to the icon's.
    EXPECT_EQ(countRecords(Kind::POLYLINE), iconStrips + 2);
    view.getGW()->clearRecords();
    set(SP_DISPLAY_COUNT, 0);
    scatter->Display(0, scatterNode, &view, 0);
    EXPECT_EQ(countRecords(Kind::POLYLINE), iconStrips) << "no instance, the icon";
}

/// A material of its own diffuse colour.
class TintedMaterial : public Mtl {
public:
    Class_ID ClassID() override { return Class_ID(0x7e57a001, 0x1); }
    // The colour does not depend on the sub-material or the back face flag.
    Color GetDiffuse(int, BOOL) override { return Color(0.2f, 0.4f, 0.6f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // The material has no state of its own, so a new one is a full copy.
    RefTargetHandle Clone(RemapDir&) override { return new TintedMaterial; }
};

TEST_F(ScatterDisplayTest, BoxesAndFullMeshesDrawWithTheModelNodesMaterial) {
    // The material goes on the model's node and not on the scatter's, so the colour can only come
    // from the scattered object.
    model->SetMtl(new TintedMaterial);
    for (const int type : {PREVIZ_BOX, PREVIZ_FULL}) {
        SCOPED_TRACE(type);
        previz(type);
        view.getGW()->clearRecords();
        scatter->Display(0, scatterNode, &view, 0);
        const auto& records = view.getGW()->records();
        ASSERT_FALSE(records.empty());
        // The instances are drawn before the icon, so the first record is a face of an instance.
        EXPECT_EQ(records[0].material.Kd, Point3(0.2f, 0.4f, 0.6f)) << "the first instance's first face";
    }
}

TEST_F(ScatterDisplayTest, HitTestingFindsTheIcon) {
    IPoint2 centre(320, 240);
    EXPECT_TRUE(scatter->HitTest(0, scatterNode, POINT_RGN, TRUE, 0, &centre, &view));
    // Picking switches the window into pick mode for its duration. If the flag stayed set, later
    // drawing in this window would still be treated as picking.
    EXPECT_EQ(view.getGW()->getRndLimits() & GW_PICK, 0u) << "limits restored";
}

TEST_F(ScatterDisplayTest, CreationByDragSetsTheIconSize) {
    EXPECT_EQ(create(MOUSE_POINT, 0, 0.f), CREATE_CONTINUE);
    // The move ends 10 pixels from the first click, which is 10 units at this scale and becomes
    // the icon size.
    EXPECT_EQ(create(MOUSE_MOVE, 1, 10.f), CREATE_CONTINUE);
    EXPECT_FLOAT_EQ(pb()->GetFloat(SP_ICON_SIZE), 10.f);
    EXPECT_TRUE(mat.IsIdentity() || mat.GetTrans() == Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(create(MOUSE_POINT, 1, 10.f), CREATE_STOP);
    create(MOUSE_POINT, 0, 0.f);
    EXPECT_EQ(create(MOUSE_POINT, 1, 0.f), CREATE_ABORT) << "a drag of length 0";
    // A drag of length 0 is aborted and leaves the smallest size, 1e-4, so the icon never gets a
    // size of exactly zero.
    EXPECT_FLOAT_EQ(pb()->GetFloat(SP_ICON_SIZE), 1e-4f);
    EXPECT_EQ(create(MOUSE_ABORT, 0, 0.f), CREATE_ABORT);
}

#if VANTOR_MAX_VERSION >= 2015

using namespace MaxSDK::Graphics;

class ScatterNitrousTest : public ScatterDisplayTest {
protected:
    IObjectDisplay2* display() {
        return static_cast<IObjectDisplay2*>(scatter->GetInterface(IOBJECT_DISPLAY2_INTERFACE_ID));
    }
    bool update(IRenderItemContainer& container) {
        UpdateDisplayContext context;
        UpdateNodeContext node;
        node.node = scatterNode;
        // The data are prepared before the items are requested. The result tells whether the
        // object added its items.
        display()->PrepareDisplay(context);
        return display()->UpdatePerNodeItems(context, node, container);
    }
    // Realizes one item for a node on a device of its own and returns how many primitives it would
    // draw, so a count cannot carry over from another item's device.
    static size_t realize(const RenderItemHandle& item, INode* node) {
        VirtualDevice device;
        DrawContext dc(device);
        dc.SetCurrentNode(node);
        item.GetCustomImplementation()->Realize(dc);
        return item.GetCustomImplementation()->GetPrimitiveCount();
    }
};

TEST_F(ScatterNitrousTest, EachTypeAddsItsItemsAndTheIcon) {
    ASSERT_NE(display(), nullptr);
    struct Case {
        int type;
        size_t items;
    };
    // The icon is one item and the instances of the single model are another, so each type that
    // draws something gives two.
    for (const Case& c : {Case{PREVIZ_NONE, 1}, Case{PREVIZ_DOT, 2}, Case{PREVIZ_WIRE_BOX, 2},
                          Case{PREVIZ_POINT_CLOUD, 2}}) {
        SCOPED_TRACE(c.type);
        previz(c.type);
        IRenderItemContainer container;
        EXPECT_TRUE(update(container));
        ASSERT_EQ(container.GetNumberOfRenderItems(), c.items);
        for (size_t i = 0; i < c.items; ++i) {
            EXPECT_EQ(container.GetRenderItem(i).GetVisibilityGroup(), RenderItemVisible_Gizmo);
        }
    }
    previz(PREVIZ_WIRE_BOX);
    IRenderItemContainer container;
    update(container);
    // The instances come first in the container and the icon last, so index 0 is the item of the
    // model.
    EXPECT_EQ(realize(container.GetRenderItem(0), scatterNode), 2u * 12u) << "12 edges per instance";
    previz(PREVIZ_DOT);
    IRenderItemContainer dots;
    update(dots);
    EXPECT_EQ(realize(dots.GetRenderItem(0), scatterNode), 2u);
}

TEST_F(ScatterNitrousTest, AnItemOfAModelTheResultNoLongerHasDrawsNothing) {
    INode* const second = addModel(L"Second");
    // Each recompute at a time of its own: the kept result holds for the time it was computed at.
    TimeValue t = 0;
    const auto recompute = [&] {
        t += 160;
        ASSERT_EQ(scatter->update(Interval(t, t), t), 0);
        scatter->refreshDisplayData(t);
    };
    // Both types draw through an item that outlives the result it was made for, so each of them
    // goes through the same removal.
    for (const int type : {PREVIZ_WIRE_BOX, PREVIZ_POINT_CLOUD}) {
        SCOPED_TRACE(type);
        previz(type);
        recompute();
        IRenderItemContainer container;
        update(container);
        ASSERT_EQ(container.GetNumberOfRenderItems(), 3u) << "one item per model, then the icon";
        // The viewport may still draw the items after the second model left the list and the result.
        pb()->Delete(SP_SCATTERED_OBJECTS, 1, 1);
        pb()->Delete(SP_SCATTERED_FREQUENCY, 1, 1);
        recompute();
        ASSERT_EQ(scatter->getCore()->getModels().size(), 1);
        // Index 1 is the item of the removed model. It has to find that its model is gone and draw
        // nothing, instead of reading past the end of the shorter model list.
        EXPECT_EQ(realize(container.GetRenderItem(1), scatterNode), 0u);
        // Puts the model back, so the next type starts with two models again.
        appendListed(SP_SCATTERED_OBJECTS, SP_SCATTERED_FREQUENCY, second);
    }
}

TEST_F(ScatterNitrousTest, MeshTypesWithoutAMeshDisplayAddNothing) {
    for (const int type : {PREVIZ_BOX, PREVIZ_FULL}) {
        SCOPED_TRACE(type);
        previz(type);
        IRenderItemContainer container;
        // The result false goes together with an untouched container: the update does not add a
        // part of the items.
        EXPECT_FALSE(update(container));
        EXPECT_EQ(container.GetNumberOfRenderItems(), 0u) << "not even the icon";
    }
}

TEST_F(ScatterNitrousTest, AShorterNameNeverLowersTheIconsPrimitiveCount) {
    previz(PREVIZ_NONE);
    scatterNode->SetName(L"A long scatter name");
    IRenderItemContainer container;
    update(container);
    // The same item is realized twice, before and after the renaming, because the count to be kept
    // belongs to the item.
    const RenderItemHandle icon = container.GetRenderItem(0);
    const size_t longCount = realize(icon, scatterNode);
    scatterNode->SetName(L"S");
    // The name is drawn as line strokes, so a shorter one needs fewer of them; the count
    // nevertheless stays at the largest value reached.
    EXPECT_EQ(realize(icon, scatterNode), longCount);
}

#endif

} // namespace
} // namespace ScatterTest
