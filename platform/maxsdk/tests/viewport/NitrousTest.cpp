/*
 * Draws render items into a virtual device that records its draws, then checks the recorded
 * primitive types, points and colours. The fixture ties together a device, a draw context on it
 * and an item container. The drawing tests fill the container, run
 * `MaxStandIn::displayRenderItems` over it and read `device.draws()`. The others look at what
 * handles share and copy, or call the device directly with their own buffers.
 */
#include <maxsdk/Mesh.h>
#include <maxsdk/Nitrous.h>

#include <gtest/gtest.h>

using namespace MaxSDK::Graphics;

namespace {

/// Counts its own destruction, to see the handles' reference counting.
class CountedItem : public Utilities::MarkerRenderItem {
public:
    explicit CountedItem(int& destroyed)
        : mDestroyed(destroyed) {}
    ~CountedItem() override { ++mDestroyed; }

private:
    // Held by reference, so the counter has to outlive the last handle on the item; the test
    // declares it outside the handles' scope.
    int& mDestroyed;
};

/// A unit quad in the xy plane as two triangles whose shared diagonal is hidden.
Mesh quad() {
    Mesh mesh;
    mesh.setNumVerts(4);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, 1.f, 0.f, 0.f);
    mesh.setVert(2, 1.f, 1.f, 0.f);
    mesh.setVert(3, 0.f, 1.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    // The flags follow the edges 0-1, 1-2 and 2-0 of the face's corners. Here the hidden third one
    // runs from vertex 2 to 0, and in the other face from 0 to 2, so both faces hide the same
    // diagonal.
    mesh.faces[0].setEdgeVisFlags(1, 1, 0);
    mesh.faces[1].setVerts(2, 3, 0);
    mesh.faces[1].setEdgeVisFlags(1, 1, 0);
    return mesh;
}

class NitrousTest : public ::testing::Test {
protected:
    VirtualDevice device;
    // Built from `device`, which therefore has to be declared first.
    DrawContext dc{device};
    IRenderItemContainer items;

    // Wraps the item in a handle and puts that in the container. The returned pointer does not own
    // the item: it stays usable while the container holds the handle, so a test can set lines and
    // colours after adding.
    template <typename T> T* add(T* item) {
        CustomRenderItemHandle handle;
        handle.Initialize();
        handle.SetVisibilityGroup(RenderItemVisible_Gizmo);
        handle.SetCustomImplementation(item);
        items.AddRenderItem(handle);
        return item;
    }
};

TEST_F(NitrousTest, SplineItemsHandTheirLinesAndColoursToTheDevice) {
    auto* spline = add(new Utilities::SplineRenderItem);
    const Point3 strip[] = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}};
    const AColor red(1.f, 0.f, 0.f, 1.f);
    spline->AddLineStrip(strip, red, 3, true);
    const Point3 list[] = {{0.f, 0.f, 5.f}, {0.f, 0.f, 6.f}};
    const AColor colors[] = {AColor(0.f, 1.f, 0.f, 1.f), AColor(0.f, 0.f, 1.f, 1.f)};
    const int pairs[] = {0, 1, 1, 7}; // the second pair names a point that is not there
    spline->AddLineList(list, colors, 2, pairs, 4);
    // Three points closed into a loop give three segments and the pair 0, 1 gives a fourth; the
    // pair 1, 7 adds none, as the list has two points.
    EXPECT_EQ(spline->GetPrimitiveCount(), 4u);

    MaxStandIn::displayRenderItems(items, dc, TransMatrix(Point3(10.f, 0.f, 0.f)));
    ASSERT_EQ(device.draws().size(), 1u);
    const VirtualDevice::Draw& draw = device.draws()[0];
    EXPECT_EQ(draw.type, PrimitiveLineList);
    const std::vector<Point3> expected = {{10.f, 0.f, 0.f}, {11.f, 0.f, 0.f}, {11.f, 0.f, 0.f}, {11.f, 1.f, 0.f},
                                          {11.f, 1.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 5.f}, {10.f, 0.f, 6.f}};
    EXPECT_EQ(draw.points, expected) << "in world space, the closing segment included";
    ASSERT_EQ(draw.colors.size(), 8u);
    EXPECT_EQ(draw.colors[0], red);
    // The strip's three segments fill points 0 to 5, so the list's own two colours come at 6 and
    // 7.
    EXPECT_EQ(draw.colors[6], colors[0]);
    EXPECT_EQ(draw.colors[7], colors[1]);

    device.clearDraws();
    spline->ClearLines();
    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    EXPECT_TRUE(device.draws().empty()) << "an empty item draws nothing";
}

TEST_F(NitrousTest, MeshItemsDrawVisibleEdgesAndFacesInTheirColours) {
    Mesh mesh = quad();
    auto* edges = add(new Utilities::MeshEdgeRenderItem(&mesh));
    edges->SetColor(AColor(0.f, 1.f, 1.f, 1.f));
    auto* faces = add(new Utilities::MeshRenderItem(&mesh));
    SolidColorMaterialHandle material;
    material.Initialize();
    material.SetColor(AColor(0.5f, 0.5f, 0.5f, 1.f));
    faces->SetMaterial(material);

    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    // One draw for each item, in the order they were added: edges, then faces.
    ASSERT_EQ(device.draws().size(), 2u);
    EXPECT_EQ(device.draws()[0].type, PrimitiveLineList);
    EXPECT_EQ(device.draws()[0].points.size(), 8u) << "four outline edges, the diagonal is invisible";
    EXPECT_EQ(device.draws()[0].materialColor, AColor(0.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(device.draws()[1].type, PrimitiveTriangleList);
    EXPECT_EQ(device.draws()[1].points.size(), 6u);
    EXPECT_EQ(device.draws()[1].materialColor, AColor(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(faces->GetPrimitiveCount(), 2u);
}

TEST_F(NitrousTest, MeshItemsAreGeneratedWithOrWithoutTheirEdges) {
    Mesh mesh = quad();
    GenerateMeshRenderItemsContext context;
    GenerateMeshRenderItems(mesh, context, items);
    EXPECT_EQ(items.GetNumberOfRenderItems(), 2u);
    // Emptied first, so that the next count covers only what the second call generates.
    items.ClearAllRenderItems();
    // What is left in the context after this yields the triangle item alone, without the edges.
    context.RemoveInvisibleMeshElementDescriptions(nullptr);
    GenerateMeshRenderItems(mesh, context, items);
    ASSERT_EQ(items.GetNumberOfRenderItems(), 1u);
    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    ASSERT_EQ(device.draws().size(), 1u);
    EXPECT_EQ(device.draws()[0].type, PrimitiveTriangleList);
}

TEST_F(NitrousTest, DecoratorsPlaceTheirItemAtAnAbsoluteMatrix) {
    auto* marker = add(new Utilities::MarkerRenderItem);
    marker->AddMarker(Point3(1.f, 2.f, 3.f));
    marker->SetColor(AColor(1.f, 1.f, 0.f, 1.f));
    RenderItemHandleDecorator decorator;
    // The decorator refers to the marker already in the container, so the one marker is drawn
    // twice: by its own handle, and again through the decorator.
    ASSERT_TRUE(decorator.Initialize(items.GetRenderItem(0)));
    decorator.SetOffsetMatrix(TransMatrix(Point3(0.f, 0.f, 100.f)));
    items.AddRenderItem(decorator);
    EXPECT_FALSE(RenderItemHandleDecorator().Initialize(RenderItemHandle())) << "nothing to decorate";

    MaxStandIn::displayRenderItems(items, dc, Matrix3());
    ASSERT_EQ(device.draws().size(), 2u);
    EXPECT_EQ(device.draws()[0].type, PrimitivePointList);
    EXPECT_EQ(device.draws()[0].points, std::vector<Point3>{Point3(1.f, 2.f, 3.f)});
    // The display matrix is the identity, so z is the marker's 3 plus the offset's 100.
    EXPECT_EQ(device.draws()[1].points, std::vector<Point3>{Point3(1.f, 2.f, 103.f)});
    EXPECT_EQ(marker->GetMarkerType(), 21);
}

TEST_F(NitrousTest, HandlesShareTheItemUntilTheLastOneGoes) {
    int destroyed = 0;
    {
        CustomRenderItemHandle first;
        first.SetCustomImplementation(new CountedItem(destroyed));
        {
            const RenderItemHandle copy = first;
            EXPECT_EQ(first.GetCustomImplementation()->refCount(), 2);
        }
        items.AddRenderItem(first);
        items.ClearAllRenderItems();
        // Adding and clearing gives back only the container's reference; `first` still holds the
        // item.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(NitrousTest, HandleCopiesKeepTheConsolidationDataAndTheCustomMaterial) {
    Utilities::SplineItemKey key;
    Utilities::SplineItemKey other;
    CustomRenderItemHandle handle;
    handle.SetCustomImplementation(new Utilities::SplineRenderItem);
    // The data carries the key's address, not a copy of the key, which is why the checks below
    // compare pointers.
    handle.SetConsolidationData({&Utilities::SplineConsolidationStrategy::GetInstance(), &key});
    SolidColorMaterialHandle material;
    material.SetColor(AColor(1.f, 1.f, 1.f, 0.5f));
    handle.SetCustomMaterial(material);
    items.AddRenderItem(handle);

    const RenderItemHandle copy = items.GetRenderItem(0);
    EXPECT_EQ(copy.consolidationData().Strategy, &Utilities::SplineConsolidationStrategy::GetInstance());
    // Asserted rather than expected, because the next lines go through the pointer.
    ASSERT_EQ(copy.consolidationData().Key, &key);
    EXPECT_TRUE(copy.consolidationData().Key->Equals(key));
    EXPECT_FALSE(copy.consolidationData().Key->Equals(other)) << "a key is equal only to itself";
    ASSERT_NE(copy.customMaterial(), nullptr);
    EXPECT_EQ(copy.customMaterial()->GetColor(), AColor(1.f, 1.f, 1.f, 0.5f));
    RenderItemHandle assigned;
    assigned = copy;
    EXPECT_EQ(assigned.consolidationData().Key, &key);
    EXPECT_NE(assigned.customMaterial(), nullptr);
    EXPECT_EQ(RenderItemHandle().customMaterial(), nullptr);
    EXPECT_EQ(RenderItemHandle().consolidationData().Strategy, nullptr);
}

TEST_F(NitrousTest, TheDeviceRefusesDrawsPastItsBuffers) {
    VertexBufferHandleArray streams(1);
    const Point3 points[] = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}};
    ASSERT_TRUE(streams[0].Initialize(sizeof(Point3), 3, points));
    IndexBufferHandle indices;
    // The last index, 9, lies past the three vertices and serves the bad index case.
    const unsigned short order[] = {2, 0, 1, 9};
    ASSERT_TRUE(indices.Initialize(IndexTypeShort, 4, order));

    EXPECT_FALSE(device.DrawPrimitive(PrimitiveLineList, 0, 1)) << "no streams set";
    device.SetStreams(&streams);
    struct Case {
        const char* name;
        const IndexBufferHandle* indices;
        PrimitiveType type;
        size_t start, count;
        bool drawn;
    };
    // A strip of 2 segments needs 3 vertices and fits, while a list of 2 needs 4 and does not.
    // With indices, start 0 reads 2 and 0; start 2 reads 1 and 9, and there is no vertex 9; start
    // 3 with 2 points would need a fifth index from a buffer of four.
    const Case cases[] = {
        {"strip", nullptr, PrimitiveLineStrip, 0, 2, true},
        {"too many", nullptr, PrimitiveLineList, 0, 2, false},
        {"indexed", &indices, PrimitiveLineList, 0, 1, true},
        {"bad index", &indices, PrimitiveLineList, 2, 1, false},
        {"past indices", &indices, PrimitivePointList, 3, 2, false},
    };
    for (const Case& c : cases) {
        device.SetIndexBuffer(c.indices);
        EXPECT_EQ(device.DrawPrimitive(c.type, c.start, c.count), c.drawn) << c.name;
    }
    // Refused draws leave no record, so only the strip and the indexed line are there.
    ASSERT_EQ(device.draws().size(), 2u);
    EXPECT_EQ(device.draws()[1].points, (std::vector<Point3>{{2.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}));
}

} // namespace
