#include "VantorMax/parsers/MaterialPreview.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "vantor/props/SimpleSettings.h"

namespace Tulmar::Vantor::MaterialTest {

namespace {

class MaterialPreviewTest : public MaterialFixture {};

/// A sample object of class code `code` with a fixed local box, which converts to a mesh unless told not to.
class SampleObject final : public GeomObject {
public:
    SampleObject(const ULONG code, const Box3& box, const bool mesh = true)
        : mCode(code)
        , mBox(box)
        , mMesh(mesh) {}

    // The code becomes the first part of the class id, which is how a test row selects the size
    // rule for its box.
    Class_ID ClassID() override { return Class_ID(mCode, 0x7e57); }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    int CanConvertToType(const Class_ID type) override { return mMesh && type == triObjectClassID ? 1 : 0; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) override { box = mBox; }

private:
    ULONG mCode;
    Box3 mBox;
    bool mMesh;
};

INode* sampleNode(const ULONG code, const Box3& box, const bool mesh = true) {
    return GetCOREInterface()->CreateObjectNode(new SampleObject(code, box, mesh));
}

// Class 12 takes half the longest side times 1.55: the sides are 2, 4 and 1, so 4 * 1.55 * 0.5 =
// 3.1. For 840 the expected 0.75 equals the depth of the box below zero, and for 17 the side of 4
// plays no part. A null node gives 100.
TEST_F(MaterialPreviewTest, TheSampleObjectIsSizedByItsClassAndBox) {
    struct Case {
        ULONG code;
        Box3 box;
        f32 size;
    };
    const Case cases[] = {
        {12, Box3(Point3(-1.f, -2.f, 0.f), Point3(1.f, 2.f, 1.f)), 3.1f},
        {840, Box3(Point3(-1.f, -1.f, -0.75f), Point3(1.f, 1.f, 3.f)), 0.75f},
        {17, Box3(Point3(-1.f, -2.f, -1.f), Point3(1.f, 2.f, 1.f)), 2.f * 1.33f * 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(previewObjectSize(sampleNode(c.code, c.box)), c.size) << c.code;
    }
    EXPECT_FLOAT_EQ(previewObjectSize(nullptr), 100.f);
}

TEST_F(MaterialPreviewTest, TheSizeComesFromTheFirstMeshOfTheSampleTree) {
    // The root has a box of its own but refuses mesh conversion, so its side of 1 must not count.
    // With children of side 2 and 4 attached in that order, the expected 1.55 can come from the
    // first child alone.
    INode* const root = sampleNode(12, Box3(Point3(0.f, 0.f, 0.f), Point3(1.f, 1.f, 1.f)), false);
    EXPECT_EQ(findFirstMeshNode(root), nullptr);
    EXPECT_FLOAT_EQ(previewObjectSize(root), 100.f) << "a tree without a mesh shows no object";

    INode* const first = sampleNode(12, Box3(Point3(0.f, 0.f, 0.f), Point3(2.f, 2.f, 2.f)));
    INode* const second = sampleNode(12, Box3(Point3(0.f, 0.f, 0.f), Point3(4.f, 4.f, 4.f)));
    root->AttachChild(first);
    root->AttachChild(second);
    EXPECT_EQ(findFirstMeshNode(root), first);
    EXPECT_FLOAT_EQ(previewObjectSize(root), 2.f * 1.55f * 0.5f);
}

Property read(const IMaxSettings& settings, const i32 id) {
    return settings.getPropertyAt(id, 0, nullptr, 0);
}

TEST_F(MaterialPreviewTest, APreviewGetsTheFixedSettingsAndTheEditorsOwnFromTheSource) {
    SimpleSettings source;
    source.setPropertyAt(1027, Property(4.f), 0, 0);
    source.setPropertyAt(160, Property(true), 0, 0);
    source.setPropertyAt(1068, Property(2.5f), 0, 0);
    source.setPropertyAt(1069, Property(0.5f), 0, 0);
    // The source holds 500 here while the fixed list expects 1 in the preview, which proves that a
    // fixed setting wins over the source's value.
    source.setPropertyAt(144, Property(500), 0, 0);
    SimpleSettings preview;
    applyDerivedRenderSettings(preview, source);

    EXPECT_EQ(read(preview, 1027), Property(4.f));
    EXPECT_EQ(read(preview, 160), Property(true));
    EXPECT_EQ(read(preview, 1068), Property(2.5f));
    EXPECT_EQ(read(preview, 1069), Property(0.5f));
    const std::pair<i32, Property> fixed[] = {
        {120, Property(2)},
        {102, Property(1)},
        {103, Property(1)},
        {170, Property(1)},
        {285, Property(false)},
        {144, Property(1)},
        {117, Property(6)},
        {114, Property(100)},
        {193, Property(Rgb(0.f, 0.f, 0.f))},
        {192, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {148, Property(3.f)},
        {108, Property(2.f)},
        {332, Property(2.f)},
        {346, Property(0.f)},
        {347, Property(0.f)},
        {348, Property(0.f)},
        {349, Property(0.f)},
        {368, Property(false)},
        {383, Property(false)},
        {816, Property(-1)},
        {109, Property(32)},
        {139, Property(3)},
        {142, Property(1.5f)},
    };
    for (const auto& [id, value] : fixed) {
        SCOPED_TRACE(id);
        EXPECT_EQ(read(preview, id), value);
    }
    EXPECT_EQ(read(source, 144), Property(500)) << "the source is left as it was";
    // 816 was never set in the source, so it must still read like a fresh SimpleSettings although
    // the preview now holds -1.
    EXPECT_EQ(read(source, 816), SimpleSettings().getPropertyAt(816, 0, nullptr, 0));
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
