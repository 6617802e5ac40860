/*
 * Drives fakes of scatter and forest plug-ins the way a renderer would: look up an interface by
 * its ID, cast it to the plug-in's type, then call it in render order. The lookup goes through the
 * global GetInterface for a class-level interface and through the object itself for the others.
 * Several fakes keep a log of calls as wide strings, and comparing the whole log at the end of a
 * test checks order and arguments together.
 */
#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/ForeignPluginFakes.h>
#include <maxsdk/RendParams.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using MaxStandIn::FakeForest;
using MaxStandIn::FakeGeomPluginClass;
using MaxStandIn::FakeNeatScatter;

class ForestDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    // The cast to Animatable comes before the pointer decays to void, because a caller can only
    // cast back to the exact type that was stored; with several bases the addresses may differ.
    void* Create(BOOL) override { return static_cast<Animatable*>(new FakeForest()); }
    const MCHAR* ClassName() override { return L"Forest"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return ForestPack::FOREST_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

TEST(ForeignPluginsTest, TheForestClassInterfaceIsFoundThroughItsClassAndRecordsRegistrations) {
    ForestDesc desc;
    // Built on the descriptor's address, so desc is declared first and destroyed last.
    FakeGeomPluginClass forestClass(FOREST_CLASS_INTERFACE_ID, &desc, 3);
    FPInterface* found = GetInterface(GEOMOBJECT_CLASS_ID, ForestPack::FOREST_CLASS_ID, FOREST_CLASS_INTERFACE_ID);
    ASSERT_EQ(found, &forestClass);
    auto* plugin = static_cast<IGeomPluginClass*>(found);
    plugin->Prepare();
    GeomPluginRegistration registration;
    registration.code = 513;
    plugin->RegisterRenderer(registration);
    EXPECT_EQ(plugin->GetVersion(), 3);
    EXPECT_EQ(forestClass.calls(), (std::vector<std::wstring>{L"Prepare", L"RegisterRenderer 513"}));
}

TEST(ForeignPluginsTest, ForestItemsAreReadAtTheirByteOffsets) {
    FakeForest forest;
    ForestPack::RenderItem item{};
    item.tm = PluginMatrix::from(TransMatrix(Point3(1.f, 2.f, 3.f)));
    // A made-up address that is only stored and compared, never dereferenced.
    auto* node = reinterpret_cast<INode*>(std::uintptr_t(0x1000));
    item.node = node;
    item.id = 77;
    item.color[1] = 0.5f;
    forest.items.push_back(item);

    auto* object = static_cast<ForestPack::IForestObject*>(forest.GetInterface(FOREST_OBJECT_INTERFACE_ID));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(forest.GetInterface(NEATSCATTER_RENDER_INTERFACE_ID), nullptr);
    object->BeginRender(160);
    NullView view;
    // Starts as TRUE so that the FALSE checked below must have been written by the call; the mesh
    // stays a member of the forest.
    BOOL needDelete = TRUE;
    EXPECT_EQ(forest.GetRenderMesh(160, nullptr, view, needDelete), &forest.mesh);
    EXPECT_FALSE(needDelete);
    int count = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(object->GetRenderItems(count));
    ASSERT_EQ(count, 1);
    INode* readNode = nullptr;
    std::uint32_t readId = 0;
    float green = 0.f, translation[3] = {};
    // Reading raw bytes checks the layout itself, which member access would hide. Translation sits
    // at 36, after three matrix rows of 12 bytes each, and green at 80 is one float past the start
    // of the colour at 76.
    std::memcpy(&readNode, bytes + 56, sizeof(readNode));
    std::memcpy(&readId, bytes + 72, sizeof(readId));
    std::memcpy(&green, bytes + 80, sizeof(green));
    std::memcpy(translation, bytes + 36, sizeof(translation));
    EXPECT_EQ(readNode, node);
    EXPECT_EQ(readId, 77u);
    EXPECT_EQ(green, 0.5f);
    EXPECT_EQ(translation[2], 3.f);
    EXPECT_EQ(item.tm.toMatrix3().GetTrans(), Point3(1.f, 2.f, 3.f));
    object->ReleaseItems();
    object->EndRender(160);
    EXPECT_EQ(forest.calls(), (std::vector<std::wstring>{L"BeginRender 160", L"GetRenderMesh 160", L"GetRenderItems",
                                                         L"ReleaseItems", L"EndRender 160"}));
}

TEST(ForeignPluginsTest, NeatScatterAnswersItsInstancesOnlyWhileRendering) {
    FakeNeatScatter scatter;
    scatter.instances.resize(2);
    auto* render =
        static_cast<NeatScatter::NeatScatterRenderInterface*>(scatter.GetInterface(NEATSCATTER_RENDER_INTERFACE_ID));
    ASSERT_NE(render, nullptr);
    // Two instances are already stored, yet the count stays 0 until RenderBegin.
    EXPECT_EQ(render->GetInstanceCount(), 0);
    scatter.RenderBegin(0, 0);
    EXPECT_EQ(render->GetInstanceCount(), 2);
    EXPECT_NE(render->GetInstances(), nullptr);
    scatter.RenderEnd(0);
    EXPECT_EQ(render->GetInstances(), nullptr);
    EXPECT_EQ(scatter.calls(), (std::vector<std::wstring>{L"RenderBegin 0 0", L"RenderEnd 0"}));
}

TEST(ForeignPluginsTest, EachSiNiVariantAnswersItsOwnInterfaceAndSourceAccessor) {
    MaxStandIn::FakeSiNiDisperse disperse;
    MaxStandIn::FakeSiNiScatter scatter;
    MaxStandIn::FakeSiNiClone clone;
    auto* node = reinterpret_cast<INode*>(std::uintptr_t(0x2000));
    disperse.data.sources = {node, node};
    disperse.data.instances = {{true, 0, Matrix3(), nullptr}, {false, 0, Matrix3(), nullptr}};
    auto* fp = dynamic_cast<SiNiInstancer::DisperseRenderFP*>(disperse.GetInterface(SINI_DISPERSE_INTERFACE_ID));
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(disperse.GetInterface(SINI_SCATTER_INTERFACE_ID), nullptr);
    EXPECT_EQ(fp->GetDisperseSource(1), node);
    // Two sources make index 1 the last one; index 2 gives null but is still logged.
    EXPECT_EQ(fp->GetDisperseSource(2), nullptr);
    EXPECT_TRUE(fp->IsInstanceValid(0));
    EXPECT_FALSE(fp->IsInstanceValid(1));
    // Index 1 is refused for its false flag, index 5 for lying past the two instances.
    EXPECT_FALSE(fp->IsInstanceValid(5));
    EXPECT_EQ(disperse.calls(), (std::vector<std::wstring>{L"Source 1", L"Source 2"}));
    EXPECT_NE(dynamic_cast<SiNiInstancer::ScatterRenderFP*>(scatter.GetInterface(SINI_SCATTER_INTERFACE_ID)), nullptr);
    EXPECT_NE(dynamic_cast<SiNiInstancer::SiCloneRenderFP*>(clone.GetInterface(SINI_CLONE_INTERFACE_ID)), nullptr);
    EXPECT_EQ(clone.ClassID(), SiNiInstancer::CLONE_CLASS_ID);
}

} // namespace
