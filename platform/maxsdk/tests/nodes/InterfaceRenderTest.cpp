/*
 * Checks the render side of the core interface: the production renderer, output settings,
 * atmospherics and the global shadow generator. A stub renderer and its descriptor let the
 * interface create a renderer on demand. Where an object should be deleted, the test takes its
 * handle first and then expects the handle to resolve to null, which avoids touching a dead
 * pointer.
 */
#include "NodesTestSupport.h"

#include <maxsdk/DllDir.h>
#include <maxsdk/Interface.h>
#include <maxsdk/LightAtmospheric.h>
#include <maxsdk/LightShadow.h>
#include <maxsdk/Renderer.h>

namespace {

// Does no rendering; it has just enough behaviour to be created, assigned and recognised by its
// class ID.
class StubRenderer : public Renderer {
public:
    static Class_ID Id() { return Class_ID(0x6e0de002, 0x2); }
    Class_ID ClassID() override { return Id(); }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 1;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 1; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}
};

class StubRendererDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<Animatable*>(new StubRenderer()); }
    const MCHAR* ClassName() override { return L"Stub"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return StubRenderer::Id(); }
    const MCHAR* Category() override { return L""; }
};

class InterfaceRenderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs before the class is removed and before desc, a fixture member, is destroyed, so the
        // directory keeps no pointer to a dead descriptor.
        ip->AssignRenderer(RS_Production, nullptr);
        ip->GetDllDir().ClassDir().removeClass(&desc);
    }
    Interface* ip = GetCOREInterface();
    StubRendererDesc desc;
};

TEST_F(InterfaceRenderTest, TheProductionRendererIsMadeFromARegisteredRendererClassWhenMissing) {
    EXPECT_EQ(ip->GetRenderer(RS_Production), nullptr);
    ip->GetDllDir().ClassDir().addClass(&desc);
    // Passing false only asks for the current renderer, so the result is null even though a class
    // is now registered; the next call creates one.
    EXPECT_EQ(ip->GetRenderer(RS_Production, false), nullptr);
    Renderer* made = ip->GetProductionRenderer();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassID(), StubRenderer::Id());
    EXPECT_EQ(ip->GetCurrentRenderer(), made);
    EXPECT_EQ(ip->GetRenderer(RenderSettingID(7)), nullptr);

    // A renderer put in its place replaces it; the former one goes.
    const AnimHandle handle = Animatable::GetHandleByAnim(made);
    auto* replacement = new StubRenderer();
    ip->AssignCurRenderer(replacement);
    EXPECT_EQ(ip->GetCurrentRenderer(false), replacement);
    // The interface owns the assigned renderer, so replacing it deletes the former one.
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);
}

TEST_F(InterfaceRenderTest, OutputSizeAndAspectsAreKept) {
    ip->SetRendWidth(800);
    ip->SetRendHeight(400);
    ip->SetRendApect(1.5f);
    // Image aspect is width over height times pixel aspect: 800 / 400 * 1.5 = 3.
    EXPECT_EQ(ip->GetRendImageAspect(), 3.f);
    // A zero width and a negative aspect are ignored, leaving 800 and 1.5 in place.
    ip->SetRendWidth(0);
    ip->SetRendApect(-1.f);
    EXPECT_EQ(ip->GetRendWidth(), 800);
    EXPECT_EQ(ip->GetRendApect(), 1.5f);
    ip->SetRendFileName(L"/out/frame.vxr");
    EXPECT_EQ(std::wstring(ip->GetRendFileName()), L"/out/frame.vxr");
    // These settings belong to the interface and not to the fixture, so the test's own values are
    // replaced before it ends.
    ip->SetRendWidth(640);
    ip->SetRendHeight(480);
    ip->SetRendApect(1.f);
}

TEST_F(InterfaceRenderTest, AtmosphericsAndTheGlobalShadowTypeAreHeldByTheScene) {
    auto* fog = new Atmospheric();
    ip->AddAtmosphere(fog);
    // A null atmospheric is not added, so the count below stays at 1 and index 1 is past the end.
    ip->AddAtmosphere(nullptr);
    ASSERT_EQ(ip->NumAtmospheric(), 1);
    EXPECT_EQ(ip->GetAtmospheric(0), fog);
    EXPECT_EQ(ip->GetAtmospheric(1), nullptr);
    const AnimHandle handle = Animatable::GetHandleByAnim(fog);
    // Deletes the atmospheric itself as well as its list entry.
    ip->DeleteAtmosphere(0);
    EXPECT_EQ(ip->NumAtmospheric(), 0);
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);

    auto* shadows = new ShadowType();
    ip->SetGlobalShadowGenerator(shadows);
    EXPECT_EQ(ip->GetGlobalShadowGenerator(), shadows);
    ip->SetGlobalShadowGenerator(nullptr);
    // The slot count used as an index is one past the last slot, which gives null.
    EXPECT_EQ(ip->GetMtlSlot(NUM_MATERIAL_SLOTS), nullptr);
}

} // namespace
