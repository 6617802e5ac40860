/*
 * Checks the helper types around a render without rendering a frame: element managers, bake
 * elements, name makers, dialog pages, render parameters and effects. The tests build their own
 * objects and drive them directly. Where lifetime or order matters, a small test class reports
 * into a counter or log that belongs to the test, so that variable has to outlive the objects that
 * write to it.
 */
#include <maxsdk/DllDir.h>
#include <maxsdk/Effects.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/Renderer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds one to the caller's counter when destroyed, which makes it visible who deletes an element
// and how often. It holds a reference, so the counter must be declared before whatever owns the
// element.
class TestElement : public MaxRenderElement {
public:
    explicit TestElement(int& deleted)
        : mDeleted(deleted) {}
    ~TestElement() override { ++mDeleted; }

private:
    int& mDeleted;
};

// The manager owns what it accepts: removing an element deletes it, and the end of the manager
// deletes the rest.
TEST(RenderElementMgr, holdsAndDeletesItsElements) {
    int deleted = 0;
    {
        IRenderElementMgr mgr;
        auto* a = new TestElement(deleted);
        auto* b = new TestElement(deleted);
        EXPECT_TRUE(mgr.AddRenderElement(a));
        // An element may be held only once, as a second entry would be deleted twice; null is
        // refused as well.
        EXPECT_FALSE(mgr.AddRenderElement(a));
        EXPECT_FALSE(mgr.AddRenderElement(nullptr));
        EXPECT_TRUE(mgr.AddRenderElement(b));
        EXPECT_EQ(mgr.NumRenderElements(), 2);
        EXPECT_EQ(mgr.GetRenderElement(1), b);
        // Indices run from 0 to 1 here; one past the end and a negative one both answer null.
        EXPECT_EQ(mgr.GetRenderElement(2), nullptr);
        EXPECT_EQ(mgr.GetRenderElement(-1), nullptr);
        EXPECT_TRUE(mgr.RemoveRenderElement(a));
        EXPECT_EQ(deleted, 1);
        // The element is already deleted, so the manager can only look for its address and report
        // that it is not held.
        EXPECT_FALSE(mgr.RemoveRenderElement(a));
        // Removal closes the gap: b moves from index 1 to index 0.
        EXPECT_EQ(mgr.GetRenderElement(0), b);
        mgr.SetElementsActive(FALSE);
        mgr.SetDisplayElements(FALSE);
        EXPECT_FALSE(mgr.GetElementsActive());
        EXPECT_FALSE(mgr.GetDisplayElements());
    }
    // One deletion came from the removal and one from the end of the scope. A higher count would
    // mean that a was deleted again.
    EXPECT_EQ(deleted, 2);
}

TEST(RenderElements, answerTheirInterfaceIds) {
    int deleted = 0;
    // Lives on the stack, so it must not be added to a manager, which would delete it.
    TestElement element(deleted);
    EXPECT_EQ(element.GetInterface(ULONG(IRENDERELEMENT_INTERFACE_ID)), &element);
    // A plain render element does not pass itself off as a bake element.
    EXPECT_EQ(element.GetInterface(ULONG(BAKE_ELEMENT_INTERFACE_ID)), nullptr);
    EXPECT_EQ(element.SuperClassID(), RENDER_ELEMENT_CLASS_ID);
    element.SetElementName(L"Beauty");
    EXPECT_STREQ(element.ElementName(), L"Beauty");
}

/// A bake element with two extra parameters, "Max dist." and "Denoise".
class TestBakeElement : public MaxBakeElement10 {
public:
    void SetOutputSz(int, int) override {}
    // Sets both sizes to the same value, so no test can tell width and height apart through it.
    void GetOutputSz(int& x, int& y) const override { x = y = 256; }
    void SetFileName(const MCHAR*) override {}
    const MCHAR* GetFileName() const override { return L""; }
    void SetFileType(const MCHAR*) override {}
    const MCHAR* GetFileType() const override { return L""; }
    void SetFileNameUnique(BOOL) override {}
    BOOL IsFileNameUnique() const override { return TRUE; }
    void SetRenderBitmap(Bitmap*) override {}
    Bitmap* GetRenderBitmap() const override { return nullptr; }
    void SetLightApplied(BOOL) override {}
    BOOL IsLightApplied() const override { return TRUE; }
    void SetShadowApplied(BOOL) override {}
    BOOL IsShadowApplied() const override { return TRUE; }
    void SetAtmosphereApplied(BOOL) override {}
    BOOL IsAtmosphereApplied() const override { return FALSE; }
    int GetNParams() const override { return 2; }
    // Parameters are numbered from 1 up to GetNParams, not from 0. That leaves 0 free to mean that
    // no parameter was found.
    const MCHAR* GetParamName(const int i) override { return i == 1 ? L"Max dist." : i == 2 ? L"Denoise" : nullptr; }
    // Uses the same numbering as GetParamName, and gives 0 for an index outside 1 and 2.
    int GetParamType(const int i) override { return i == 1 ? 3 : i == 2 ? 1 : 0; }
    int GetParamValue(int) override { return 0; }
    void SetParamValue(int, int) override {}
    FPValue GetParamFPValue(int) override { return FPValue(); }
    void SetParamFPValue(int, FPValue) override {}
    FPValue GetParamFPValueMin(int) override { return FPValue(); }
    FPValue GetParamFPValueMax(int) override { return FPValue(); }
    void SetBackgroundColor(AColor) override {}
    AColor GetBackgroundColor() override { return AColor(); }
};

// An element of the newest level must also answer the ids of the older ones, because callers may
// ask for any of them.
TEST(BakeElements, answerEveryLevelOfTheBakeInterfaceAndFindParamsByName) {
    TestBakeElement element;
    EXPECT_EQ(element.SuperClassID(), BAKE_ELEMENT_CLASS_ID);
    for (const ULONG id : {ULONG(IRENDERELEMENT_INTERFACE_ID), ULONG(BAKE_ELEMENT_INTERFACE_ID),
                           ULONG(BAKE_ELEMENT8_INTERFACE_ID), ULONG(BAKE_ELEMENT10_INTERFACE_ID)}) {
        EXPECT_NE(element.GetInterface(id), nullptr) << std::hex << id;
    }
    // An unknown id has to give null; otherwise the loop above would also pass with a GetInterface
    // that answers everything.
    EXPECT_EQ(element.GetInterface(ULONG(0xCAFEFACE)), nullptr);
    // The result is the parameter's number, so the second name gives 2. The comparison respects
    // case, and an unknown or null name gives 0.
    EXPECT_EQ(element.FindParamByName(L"Denoise"), 2);
    EXPECT_EQ(element.FindParamByName(L"Max dist."), 1);
    EXPECT_EQ(element.FindParamByName(L"denoise"), 0);
    EXPECT_EQ(element.FindParamByName(nullptr), 0);
}

// A free name is left as it is. A taken one loses its trailing digits and gets the first free
// three-digit number: with Beauty001 and Beauty002 taken, Beauty002 becomes Beauty003. A name made
// only of digits has nothing left in front, so 42 becomes 001.
TEST(NameMakers, makeTakenNamesUnique) {
    struct Case {
        std::vector<std::wstring> taken;
        std::wstring name;
        std::wstring expected;
    };
    const Case cases[] = {
        {{}, L"VShading_Alpha", L"VShading_Alpha"},
        {{L"Beauty"}, L"Beauty", L"Beauty001"},
        {{L"Beauty", L"Beauty001"}, L"Beauty", L"Beauty002"},
        {{L"Beauty001", L"Beauty002"}, L"Beauty002", L"Beauty003"},
        {{L"Beauty"}, L"Beauty2", L"Beauty2"},
        {{L"42"}, L"42", L"001"},
    };
    for (const Case& c : cases) {
        // A new maker for every row, so names taken in one case do not affect the next.
        NameMaker* names = NewNameMaker(FALSE);
        for (const std::wstring& name : c.taken) {
            names->AddName(MSTR(name));
        }
        MSTR name(c.name);
        // Changes the string in place, so name holds the result from here on.
        names->MakeUniqueName(name);
        EXPECT_EQ(name.str(), c.expected);
        // The name that was made counts as taken at once, without a separate AddName.
        EXPECT_TRUE(names->NameExists(name));
        names->DeleteThis();
    }
}

// Pages can be reached by position or by class id. The current page is remembered as a page rather
// than as an index, so it survives insertions and deletions in front of it.
TEST(TabbedDialogs, pagesByIndexAndClassId) {
    ITabbedDialog dialog;
    const Class_ID common(0x523d70d6, 0x64df4772);
    const Class_ID scene(0x06816841, 0x00001111);
    const Class_ID camera(0x06816841, 0x00004444);
    EXPECT_EQ(dialog.GetCurrentPage(), nullptr);
    ITabPage* first = dialog.AddRollout(L"Common", nullptr, common, nullptr);
    ASSERT_NE(first, nullptr);
    // The first page added becomes the current one without being selected.
    EXPECT_EQ(dialog.GetCurrentPage(), first);
    // The last argument is the position: -1 appends the page, while 0, used below, puts it in
    // front.
    ITabPage* last = dialog.AddRollout(L"Camera", nullptr, camera, nullptr, -1, 222, 0, 0, 50, -1);
    EXPECT_EQ(last->width, 222);
    EXPECT_EQ(last->pageHeight, 50);
    // Inserting before the current page keeps it current.
    ITabPage* front = dialog.AddRollout(L"Scene", nullptr, scene, nullptr, -1, 0, 0, 0, 0, 0);
    // A class id may occur only once, so a second page with the same id is refused and the count
    // stays at 3.
    EXPECT_EQ(dialog.AddRollout(L"Again", nullptr, scene, nullptr), nullptr);
    EXPECT_EQ(dialog.GetNbPages(), 3);
    EXPECT_EQ(dialog.GetPage(0), front);
    // The order is now Scene, Common, Camera. Common has moved from index 0 to 1 and is still
    // current.
    EXPECT_EQ(dialog.GetCurrentPage(), first);
    EXPECT_EQ(dialog.GetPage(camera), last);
    EXPECT_STREQ(dialog.GetPage(2)->GetName(), L"Camera");

    EXPECT_TRUE(dialog.SetCurrentPage(2));
    // Index 3 is one past the end; the call fails and leaves the selection on Camera.
    EXPECT_FALSE(dialog.SetCurrentPage(3));
    EXPECT_EQ(dialog.GetCurrentPage(), last);
    EXPECT_TRUE(dialog.DeletePage(camera));
    EXPECT_FALSE(dialog.DeletePage(camera));
    // Camera was current when it was deleted, so the selection falls back to Common, the page
    // before it.
    EXPECT_EQ(dialog.GetCurrentPage(), first);
    EXPECT_TRUE(dialog.DeletePage(scene));
    // Deleting Scene moves Common back to index 0, and again the page stays current.
    EXPECT_EQ(dialog.GetCurrentPage(), first);
}

TEST(RendParamsCommands, executeAnswersWhatTheHostSet) {
    RendParams rp;
    IRenderElementMgr mgr;
    // The parameters only point to the manager, which remains a local of the test.
    rp.renderElementMgr = &mgr;
    rp.executeAnswers[200] = 7;
    EXPECT_EQ(rp.Execute(200), 7);
    // A command without a stored answer gives 0.
    EXPECT_EQ(rp.Execute(201), 0);
    EXPECT_EQ(rp.GetRenderElementMgr(), &mgr);
}

TEST(RendParamsPages, rollupPagesAreRecorded) {
    IRendParams ir;
    // The template argument can be a resource number carried in the pointer, as is usual on
    // Windows. Such a value must be recorded as a number and never read as a string. No window is
    // made, so the result is null.
    EXPECT_EQ(ir.AddRollupPage(nullptr, reinterpret_cast<const MCHAR*>(2279), nullptr, L"General Settings", 7, 4),
              nullptr);
    ir.AddRollupPage(nullptr, L"NAMED", nullptr, nullptr);
    ASSERT_EQ(ir.rollupPages().size(), 2u);
    EXPECT_EQ(ir.rollupPages()[0].templateId, 2279);
    EXPECT_EQ(ir.rollupPages()[0].title, L"General Settings");
    EXPECT_EQ(ir.rollupPages()[0].param, 7);
    EXPECT_EQ(ir.rollupPages()[1].templateName, L"NAMED");
    // A template given by name has no number, which is recorded as -1.
    EXPECT_EQ(ir.rollupPages()[1].templateId, -1);
}

/// An effect that logs its Apply calls.
class LoggingEffect : public Effect {
public:
    // Keeps a reference to the log, so several effects can write to one list and their order can
    // be compared.
    LoggingEffect(std::wstring label, std::vector<std::wstring>& log)
        : mLabel(std::move(label))
        , mLog(log) {}
    Class_ID ClassID() override { return Class_ID(0x85481dd7, 0x1a1237c1); }
    // Touches only the log, which is why the tests can pass null for the bitmap and the context.
    void Apply(TimeValue, Bitmap*, RenderGlobalContext*, CheckAbortCallback*) override { mLog.push_back(mLabel); }

private:
    std::wstring mLabel;
    std::vector<std::wstring>& mLog;
};

// Covers what a list accepts, which effects it runs and what it deletes.
TEST(EffectsLists, applyRunsTheActiveEffectsInOrder) {
    std::vector<std::wstring> log;
    // Allocated with new because the test ends it through DeleteThis, which deletes the object.
    auto* list = new EffectsList();
    auto* blur = new LoggingEffect(L"blur", log);
    auto* off = new LoggingEffect(L"off", log);
    auto* glow = new LoggingEffect(L"glow", log);
    off->SetActive(false);
    list->AddEffect(blur);
    list->AddEffect(off);
    list->AddEffect(glow);
    // A null effect is ignored, so the count below stays at 3.
    list->AddEffect(nullptr);
    IRenderEffects* effects = GetRenderEffects(list);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->NumEffects(), 3);
    // A switched-off effect keeps its place in the list and is only passed over when the list is
    // applied.
    EXPECT_EQ(effects->GetEffect(1), off);
    EXPECT_EQ(effects->GetEffect(3), nullptr);
    // A single effect is not a list, so there is no list interface to return.
    EXPECT_EQ(GetRenderEffects(blur), nullptr);

    list->Apply(0, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"blur", L"glow"}));
    list->SetListActive(false);
    EXPECT_FALSE(list->Active(0));

    // The counter covers all objects in the process, so only the difference tells what this
    // deletion did.
    const long destroyedBefore = Animatable::DestroyedCount();
    // Four objects end here: the list and its three effects, the switched-off one included.
    list->DeleteThis();
    // The list held the only references: its effects go with it.
    EXPECT_EQ(Animatable::DestroyedCount() - destroyedBefore, 4);
}

TEST(EffectsLists, motionBlurEffectIsAHostClass) {
    ClassDirectory classes;
    MaxStandIn::registerRenderClasses(classes);
    // Registering a second time must not add a second entry, so the count below is 1.
    MaxStandIn::registerRenderClasses(classes);
    EXPECT_EQ(classes.Count(), 1);
    ClassEntry* entry = classes.FindClass(RENDER_EFFECT_CLASS_ID, MOTION_BLUR_EFFECT_CLASS_ID);
    ASSERT_NE(entry, nullptr);
    auto* effect = static_cast<Animatable*>(entry->CD()->Create(FALSE));
    EXPECT_EQ(effect->ClassID(), MOTION_BLUR_EFFECT_CLASS_ID);
    // The class must really create an effect, not just an object with the right id.
    EXPECT_NE(dynamic_cast<Effect*>(effect), nullptr);
    effect->DeleteThis();
}

TEST(SpecialEffects, nameAndStateSurviveSaveAndLoad) {
    struct Case {
        std::wstring name;
        bool active;
    };
    // The second case saves an empty name and a switched-off state, values that a faulty load
    // could easily leave untouched.
    for (const Case& c : {Case{L"Motion Blur", true}, Case{L"", false}}) {
        std::vector<std::wstring> log;
        LoggingEffect saved(L"x", log);
        saved.name = MSTR(c.name);
        saved.SetActive(c.active);
        MaxStandIn::ChunkWriter writer;
        ASSERT_EQ(saved.Save(&writer), IO_OK);

        LoggingEffect loaded(L"y", log);
        // Starts with another name, so the check fails if Load does not overwrite it, also when
        // the saved name is empty.
        loaded.name = MSTR(L"before");
        MaxStandIn::ChunkReader reader(writer.bytes());
        ASSERT_EQ(loaded.Load(&reader), IO_OK);
        EXPECT_EQ(loaded.GetName().str(), c.name);
        // Active answers a BOOL, which is reduced to true or false before it is compared with the
        // expected flag.
        EXPECT_EQ(loaded.Active(0) != FALSE, c.active);
    }
}

} // namespace
