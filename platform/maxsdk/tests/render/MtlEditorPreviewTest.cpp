/*
 * Renders material editor sample slots with a fake renderer and checks the scene it is given, the
 * order of calls, when a preview is out of date and what a failure leaves behind. The fake
 * material and the fake renderer write to one shared journal, so comparing a single list proves
 * the order across both. The renderer copies what it sees during Open into its fields, because the
 * sample scene is gone when the test looks. After each test the fixture empties the slots and
 * previews and compares the number of live objects.
 */
#include <maxsdk/Bitmap.h>
#include <maxsdk/BitmapManager.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/MtlEditorPreview.h>
#include <maxsdk/StdMaps.h>
#include <maxsdk/StdMtls.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The list lasts for the whole program run, so SetUp clears it, and a test that renders more than
// once clears it before the render it wants to look at.
std::vector<std::wstring>& journal() {
    static std::vector<std::wstring> calls;
    return calls;
}

/// A material that notes when a render begins and ends for it.
class WatchedMtl : public Mtl {
public:
    Class_ID ClassID() override { return Class_ID(0x7e5700c2, 1); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    int RenderBegin(const TimeValue t, const ULONG flags) override {
        // Noted before the throw, so a begin that fails still shows in the journal.
        journal().push_back(L"RenderBegin " + std::to_wstring(t) + L" " + std::to_wstring(flags));
        if (refuseBegin) {
            throw std::runtime_error("no render today");
        }
        return 1;
    }
    int RenderEnd(const TimeValue t) override {
        journal().push_back(L"RenderEnd " + std::to_wstring(t));
        return 1;
    }
    bool refuseBegin = false;
};

/// A renderer that notes what the material editor hands it and paints the preview one colour.
class PreviewRenderer : public Renderer {
public:
    Class_ID ClassID() override { return Class_ID(0x7e5700c3, 1); }
    int Open(INode* scene, INode* vnode, ViewParams* view, RendParams& rp, HWND, DefaultLight* lights, int lightCount,
             RendProgressCallback*) override {
        journal().push_back(L"Open");
        // Without any lights the position falls back to the origin.
        keyLight = lightCount > 0 ? lights[0].tm.GetTrans() : Point3(0.f, 0.f, 0.f);
        defaultLights = lightCount;
        inMtlEdit = rp.inMtlEdit;
        // Packs both sides into one number that a test can compare at once: 88 by 88 gives 88 *
        // 1000 + 88 = 88088. This stays unambiguous while the height is below 1000.
        size = rp.width * 1000 + rp.height;
        // -1 marks a missing scene or a node that is not the root, which 0 could not tell from a
        // root without children.
        children = scene && scene->IsRootNode() ? scene->NumberOfChildren() : -1;
        // Testing the count first also guards the pointer: it can be 1 only when there is a scene.
        sampleIsChild = children == 1 && scene->GetChildNode(0) == vnode;
        sampleName = vnode ? vnode->GetName() : L"";
        sampleMtl = vnode ? vnode->GetMtl() : nullptr;
        if (sampleMtl) {
            sampleMtlClass = sampleMtl->ClassID();
            // A map in a slot arrives wrapped in a standard material, so the map is looked up in
            // its diffuse channel. For other materials sampleMap is left as it was.
            if (auto* standard = dynamic_cast<StdMat2*>(sampleMtl)) {
                sampleMap = standard->GetSubTexmap(int(standard->StdIDToChannel(ID_DI)));
            }
        }
        Box3 box;
        if (vnode && vnode->GetObjectRef()) {
            vnode->GetObjectRef()->GetLocalBoundBox(0, vnode, nullptr, box);
        }
        // The height of the object's own bounding box, which for a sphere is its diameter; an
        // empty box counts as 0.
        sampleExtent = box.IsEmpty() ? 0.f : box.pmax.z - box.pmin.z;
        // The view looks along its negative z axis, so negating the translation gives a positive
        // distance to a scene in front of it.
        viewDistance = view ? -view->affineTM.GetTrans().z : 0.f;
        return openResult;
    }
    int Render(TimeValue, Bitmap* tobm, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override {
        journal().push_back(L"Render");
        if (renderResult < 0) {
            throw std::runtime_error("render broke");
        }
        // The channels all differ, so a test that reads one of them back would notice a swap. The
        // fill comes before the return, so an answer of 0 still leaves a drawn image.
        tobm->Fill(BMM_Color_fl{0.5f, 0.25f, 0.125f, 1.f});
        return renderResult;
    }
    void Close(HWND, RendProgressCallback*) override { journal().push_back(L"Close"); }
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

    int openResult = 1;
    /// What Render answers once it has drawn; negative: it throws before drawing.
    int renderResult = 1;
    BOOL inMtlEdit = FALSE;
    int size = 0;
    int children = 0;
    bool sampleIsChild = false;
    std::wstring sampleName;
    Mtl* sampleMtl = nullptr;
    /// The sample material may be made for the render only: its class is noted while it lives.
    Class_ID sampleMtlClass;
    Texmap* sampleMap = nullptr;
    float sampleExtent = 0.f;
    float viewDistance = 0.f;
    Point3 keyLight;
    int defaultLights = 0;
};

class MtlEditorPreview : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        // The core interface's render and scene state are made on first use and stay.
        ip->GetMtlSlot(0);
        ip->GetTime();
        MaxStandIn::sampleSlotOutOfDate(0);
        // Counted last, so that objects made on first use by the calls above are not taken for
        // leaks in TearDown.
        liveBefore = Animatable::LiveCount();
    }
    // Slots and previews are emptied before the count is compared, so materials that a test left
    // in a slot do not count as leaks.
    void TearDown() override {
        for (int slot = 0; slot < NUM_MATERIAL_SLOTS; ++slot) {
            ip->PutMtlToMtlEditor(nullptr, slot);
        }
        MaxStandIn::releaseSampleSlotPreviews();
        ip->SetTime(0);
        EXPECT_EQ(Animatable::LiveCount(), liveBefore) << "the sample scene or a preview outlived the test";
    }

    Interface* ip = GetCOREInterface();
    PreviewRenderer renderer;
    long liveBefore = 0;
};

TEST_F(MtlEditorPreview, RendersTheSlotsMaterialOnTheSampleSphereThroughTheMaterialEditorPath) {
    auto* mtl = new WatchedMtl();
    ip->PutMtlToMtlEditor(mtl, 5);
    ip->SetTime(2400);
    // Starts with text in it to show that a successful render clears the message.
    std::wstring error = L"stale";
    // TIME_PosInfinity makes the render use the current time: the journal below shows 2400, as set
    // above.
    ASSERT_EQ(
        MaxStandIn::renderSampleSlot(&renderer, 5, TIME_PosInfinity, MaxStandIn::SAMPLE_SLOT_SIZE, nullptr, &error), 1);
    EXPECT_EQ(error, L"");
    // Every object of the sample scene is told a material-editor render begins, before Open and
    // after Close; the slot's material is one of them.
    EXPECT_EQ(journal(),
              (std::vector<std::wstring>{L"RenderBegin 2400 1", L"Open", L"Render", L"Close", L"RenderEnd 2400"}));
    EXPECT_TRUE(renderer.inMtlEdit);
    EXPECT_EQ(renderer.size, 88088);
    EXPECT_TRUE(renderer.sampleIsChild);
    EXPECT_EQ(renderer.sampleName, L"Sample");
    EXPECT_EQ(renderer.sampleMtl, mtl);
    EXPECT_FLOAT_EQ(renderer.sampleExtent, 2.f * MaxStandIn::SAMPLE_SPHERE_RADIUS);
    // The eye has to be outside the sphere, or there would be no sphere to see.
    EXPECT_GT(renderer.viewDistance, MaxStandIn::SAMPLE_SPHERE_RADIUS);
    // The sample scene is lit by the default lights, placed as far from the view as the sphere is.
    EXPECT_EQ(renderer.defaultLights, MaxStandIn::DEFAULT_LIGHT_COUNT);
    const float d = renderer.viewDistance;
    EXPECT_EQ(renderer.keyLight, Point3(-d, d, d));

    Bitmap* preview = MaxStandIn::sampleSlotPreview(5);
    ASSERT_NE(preview, nullptr);
    BMM_Color_fl pixel;
    // With a side of 88 pixels, 87 is the last index, so this reads the far corner of the image.
    preview->GetPixels(87, 87, 1, &pixel);
    EXPECT_FLOAT_EQ(pixel.g, 0.25f);
    EXPECT_EQ(MaxStandIn::sampleSlotPreview(4), nullptr);
    // The material lives on in its slot; the sample scene is gone (checked at the end).
    EXPECT_EQ(ip->GetMtlSlot(5), mtl);
}

TEST_F(MtlEditorPreview, APreviewIsOutOfDateOnceWhatItShowsChangesOrIsReplaced) {
    auto* mtl = new WatchedMtl();
    auto* other = new WatchedMtl();
    ip->PutMtlToMtlEditor(mtl, 3);
    EXPECT_TRUE(MaxStandIn::sampleSlotOutOfDate(3)) << "never rendered";
    EXPECT_FALSE(MaxStandIn::sampleSlotOutOfDate(4)) << "an empty slot has nothing to show";
    ASSERT_EQ(MaxStandIn::renderSampleSlot(&renderer, 3, 0, 8), 1);
    EXPECT_FALSE(MaxStandIn::sampleSlotOutOfDate(3));
    // Stands in for an edit: the preview goes stale on the change message alone, without any value
    // being compared.
    mtl->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_TRUE(MaxStandIn::sampleSlotOutOfDate(3)) << "the material changed";
    ASSERT_EQ(MaxStandIn::renderSampleSlot(&renderer, 3, 0, 8), 1);
    EXPECT_FALSE(MaxStandIn::sampleSlotOutOfDate(3));
    // The handle is taken while the material is alive; after the replacement the pointer can no
    // longer be used.
    const AnimHandle shown = Animatable::GetHandleByAnim(mtl);
    // The slot was all that held the first material, so replacing it must delete it. The text on
    // the handle check below describes the failure, not the expected state.
    ip->PutMtlToMtlEditor(other, 3);
    EXPECT_TRUE(MaxStandIn::sampleSlotOutOfDate(3)) << "the slot holds another material";
    EXPECT_EQ(Animatable::GetAnimByHandle(shown), nullptr) << "the preview kept the material it showed alive";
    // An emptied slot is not out of date, even though a preview was rendered for it before.
    ip->PutMtlToMtlEditor(nullptr, 3);
    EXPECT_FALSE(MaxStandIn::sampleSlotOutOfDate(3));
}

TEST_F(MtlEditorPreview, AMapIsShownAsTheDiffuseMapOfAStandardMaterialMadeForTheRender) {
    ClassDirectory& classes = ip->GetDllDir().ClassDir();
    std::vector<ClassDesc*> added;
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        // Only classes that were not registered yet are added and remembered, so the loop at the
        // end removes just those and leaves the directory as the test found it.
        if (!classes.FindClass(cd->SuperClassID(), cd->ClassID()) && classes.addClass(cd)) {
            added.push_back(cd);
        }
    }
    auto* checker = static_cast<Texmap*>(ip->CreateInstance(TEXMAP_CLASS_ID, CHECKER_CLASS_ID));
    ASSERT_NE(checker, nullptr);
    ip->PutMtlToMtlEditor(checker, 0);
    // EXPECT rather than ASSERT, so the clean-up below runs even if the render fails.
    EXPECT_EQ(MaxStandIn::renderSampleSlot(&renderer, 0, 0, 16), 1);
    EXPECT_EQ(renderer.sampleMtlClass, DMTL_CLASS_ID);
    EXPECT_EQ(renderer.sampleMap, checker);
    EXPECT_EQ(renderer.size, 16016);
    // The slot and the previews are emptied while the map's class is still registered.
    ip->PutMtlToMtlEditor(nullptr, 0);
    MaxStandIn::releaseSampleSlotPreviews();
    for (ClassDesc* cd : added) {
        classes.removeClass(cd);
    }
}

TEST_F(MtlEditorPreview, FailuresAreReportedAndThePreviewKeepsOnlyWhatTheRendererDrew) {
    ip->PutMtlToMtlEditor(new WatchedMtl(), 1);
    // Close runs even when Open refuses, and each RenderBegin is matched by a RenderEnd.
    const std::vector<std::wstring> opened{L"RenderBegin 0 1", L"Open", L"Close", L"RenderEnd 0"};
    const std::vector<std::wstring> drawn{L"RenderBegin 0 1", L"Open", L"Render", L"Close", L"RenderEnd 0"};
    // Render: 1 succeeds, 0 answers a failure after drawing, -1 throws.
    const struct {
        const char* what;
        int slot;
        bool withRenderer;
        int openResult;
        int renderResult;
        std::wstring error;
        std::vector<std::wstring> calls;
        bool previewKept;
    } cases[] = {
        {"empty slot", 2, true, 1, 1, L"Sample slot 2 holds no material or map.", {}, false},
        {"unknown slot", NUM_MATERIAL_SLOTS, true, 1, 1, L"There is no sample slot 24.", {}, false},
        {"no renderer", 1, false, 1, 1, L"There is no renderer to render the sample slot with.", {}, false},
        {"refused", 1, true, 0, 1, L"The renderer could not start the render.", opened, false},
        {"drew, then failed", 1, true, 1, 0, L"The renderer could not render the frame.", drawn, true},
        {"thrown", 1, true, 1, -1, L"The renderer failed: render broke", drawn, true},
    };
    for (const auto& c : cases) {
        renderer.openResult = 1;
        renderer.renderResult = 1;
        // Each case starts from a successful render of slot 1, so there is a preview to lose. A
        // failure before Render is reached, with no renderer or a refused Open, discards it; once
        // Render has been called a preview remains, even if the call threw.
        ASSERT_EQ(MaxStandIn::renderSampleSlot(&renderer, 1, 0, 8), 1);
        journal().clear();
        renderer.openResult = c.openResult;
        renderer.renderResult = c.renderResult;
        std::wstring error;
        EXPECT_EQ(MaxStandIn::renderSampleSlot(c.withRenderer ? &renderer : nullptr, c.slot, 0, 8, nullptr, &error), 0)
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(journal(), c.calls) << c.what;
        // The other slots never had a preview, so their previewKept column is not read.
        if (c.slot == 1) {
            EXPECT_EQ(MaxStandIn::sampleSlotPreview(1) != nullptr, c.previewKept) << c.what;
        }
    }

    // An object that cannot begin a render stops it before the renderer opens; the ends still run.
    static_cast<WatchedMtl*>(ip->GetMtlSlot(1))->refuseBegin = true;
    journal().clear();
    std::wstring error;
    EXPECT_EQ(MaxStandIn::renderSampleSlot(&renderer, 1, 0, 8, nullptr, &error), 0);
    EXPECT_EQ(error, L"RenderBegin failed: no render today");
    // Neither Open nor Close appears, since the renderer was never reached, yet the material whose
    // begin threw still gets its RenderEnd.
    EXPECT_EQ(journal(), (std::vector<std::wstring>{L"RenderBegin 0 1", L"RenderEnd 0"}));
    EXPECT_EQ(MaxStandIn::sampleSlotPreview(1), nullptr);
}

TEST_F(MtlEditorPreview, TheMaterialEditorRendersWithItsOwnRendererElseTheProductionOne) {
    // With no renderer assigned for either role the answer is null, not some default.
    EXPECT_EQ(MaxStandIn::mtlEditorRenderer(), nullptr);
    auto* production = new PreviewRenderer();
    auto* own = new PreviewRenderer();
    ip->AssignRenderer(RS_Production, production);
    EXPECT_EQ(MaxStandIn::mtlEditorRenderer(), production);
    // The production renderer stays assigned, so this shows that the editor's own one takes
    // precedence over it.
    ip->AssignRenderer(RS_MEdit, own);
    EXPECT_EQ(MaxStandIn::mtlEditorRenderer(), own);
    // The interface outlives the test, so both assignments are undone before the next one runs.
    ip->AssignRenderer(RS_MEdit, nullptr);
    ip->AssignRenderer(RS_Production, nullptr);
}

} // namespace
