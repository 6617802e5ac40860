#include "VantorMaxShared/MtlFilter.h"

#include "max.h"
#include "maxsdk/TexmapFake.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Tulmar::Vantor::VantorMtlFilter;

namespace {

const Class_ID RENDERER_ID(0x62a85dcc, 0x523c3604);

/// A class as the browser meets it.
class TestClassDesc : public ClassDesc {
public:
    TestClassDesc(const SClass_ID superClass, const Class_ID id, std::wstring name, std::wstring category = L"",
                  std::wstring internalName = L"")
        : mSuperClass(superClass)
        , mId(id)
        , mName(std::move(name))
        , mCategory(std::move(category))
        , mInternalName(std::move(internalName)) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return mName.c_str(); }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return mCategory.c_str(); }
    const MCHAR* InternalName() override { return mInternalName.empty() ? nullptr : mInternalName.c_str(); }

private:
    SClass_ID mSuperClass;
    Class_ID mId;
    std::wstring mName;
    std::wstring mCategory;
    std::wstring mInternalName;
};

class BrowserEntry : public IMaterialBrowserEntryInfo {
public:
    explicit BrowserEntry(std::wstring category)
        : mCategory(std::move(category)) {}
    const MCHAR* GetEntryName() const override { return L"entry"; }
    const MCHAR* GetEntryCategory() const override { return mCategory.c_str(); }

private:
    std::wstring mCategory;
};

class Compatibility : public IMtlRender_Compatibility_MtlBase {
public:
    explicit Compatibility(const bool withOurRenderer)
        : mWithOurRenderer(withOurRenderer) {
        ID = IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID;
    }
    bool IsCompatibleWithRenderer(ClassDesc& renderer) override {
        return (renderer.ClassID() == RENDERER_ID) == mWithOurRenderer;
    }

private:
    bool mWithOurRenderer;
};

class TestRenderer : public Renderer {
public:
    explicit TestRenderer(const Class_ID id)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 0;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 0; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

private:
    Class_ID mId;
};

class MtlFilterTest : public ::testing::Test {
protected:
    void SetUp() override { classes().addClass(&rendererClass); }
    void TearDown() override {
        classes().removeClass(&rendererClass);
        GetCOREInterface()->AssignCurRenderer(nullptr);
        Tulmar::Vantor::vantorMtlFilter().Enable(true);
    }
    static ClassDirectory& classes() { return GetCOREInterface()->GetDllDir().ClassDir(); }

    TestClassDesc rendererClass{RENDERER_CLASS_ID, RENDERER_ID, L"Vantor renderer"};
};

TEST_F(MtlFilterTest, EachIncludeRuleDecidesItsClasses) {
    const DWORD MATERIALS = 1;
    const DWORD MAPS = 0;
    BrowserEntry vantorMaps(L"Maps\\Vantor");
    BrowserEntry standardMaps(L"Maps\\Standard");
    BrowserEntry otherMaps(L"Maps\\Elsewhere");
    Compatibility compatible(true);
    Compatibility incompatible(false);
    struct Row {
        const char* rule;
        DWORD flags;
        TestClassDesc classDesc;
        std::vector<FPInterface*> interfaces;
        bool included;
        bool rendererRegistered = true;
    };
    Row rows[] = {
        {"a material in category Vantor, whatever its id",
         MATERIALS,
         {MATERIAL_CLASS_ID, Class_ID(0x1234, 0x5678), L"Own", L"Vantor"},
         {},
         true},
        {"VP_ ... _STD", MATERIALS, {MATERIAL_CLASS_ID, Class_ID(0x1234, 1), L"P", L"", L"VP_Glass_STD"}, {}, true},
        {"VP_ ... _VTR", MATERIALS, {MATERIAL_CLASS_ID, Class_ID(0x1234, 2), L"P", L"", L"VP_Glass_VTR"}, {}, true},
        {"VP_ without an ending and no known id",
         MATERIALS,
         {MATERIAL_CLASS_ID, Class_ID(0x1234, 3), L"P", L"", L"VP_Glass"},
         {},
         false},
        {"VP_ without an ending but a known id",
         MATERIALS,
         {MATERIAL_CLASS_ID, Class_ID(0x210, 0), L"Double Sided", L"", L"VP_Glass"},
         {},
         true},
        {"Multi/Sub-Object is hidden although its id is compatible",
         MATERIALS,
         {MATERIAL_CLASS_ID, Class_ID(0x200, 0), L"Multi/Sub-Object"},
         {},
         false},
        {"a compatible material", MATERIALS, {MATERIAL_CLASS_ID, Class_ID(2, 0), L"Standard"}, {}, true},
        {"any other material", MATERIALS, {MATERIAL_CLASS_ID, Class_ID(0x999, 0), L"Other"}, {}, false},
        {"a compatible map in any category",
         MAPS,
         {TEXMAP_CLASS_ID, Class_ID(0x60ec7a41, 0x0a20dc7e), L"Known"},
         {&otherMaps, &incompatible},
         true},
        {"an incompatible map", MAPS, {TEXMAP_CLASS_ID, Class_ID(0x260, 0), L"Flat Mirror"}, {&standardMaps}, false},
        {"an FStorm map", MAPS, {TEXMAP_CLASS_ID, Class_ID(0x4242, 0), L"FStormBitmap"}, {&vantorMaps}, false},
        {"a map of a category not allowed", MAPS, {TEXMAP_CLASS_ID, Class_ID(0x4242, 1), L"Odd"}, {&otherMaps}, false},
        {"a map that declares it cannot be rendered",
         MAPS,
         {TEXMAP_CLASS_ID, Class_ID(0x4242, 2), L"Refusing"},
         {&standardMaps, &incompatible},
         false},
        {"a map that declares it can be rendered",
         MAPS,
         {TEXMAP_CLASS_ID, Class_ID(0x4242, 3), L"Willing"},
         {&standardMaps, &compatible},
         true},
        {"a map without entry or declaration", MAPS, {TEXMAP_CLASS_ID, Class_ID(0x4242, 4), L"Plain"}, {}, true},
        {"a map that declares it cannot be rendered, with no renderer class to ask about",
         MAPS,
         {TEXMAP_CLASS_ID, Class_ID(0x4242, 5), L"Refusing"},
         {&standardMaps, &incompatible},
         true,
         false},
    };
    VantorMtlFilter& filter = Tulmar::Vantor::vantorMtlFilter();
    for (Row& row : rows) {
        for (FPInterface* fpi : row.interfaces) {
            row.classDesc.AddInterface(fpi);
        }
        if (!row.rendererRegistered) {
            classes().removeClass(&rendererClass);
        }
        EXPECT_EQ(filter.Include(row.classDesc, row.flags) != FALSE, row.included) << row.rule;
        if (!row.rendererRegistered) {
            classes().addClass(&rendererClass);
        }
    }
}

TEST_F(MtlFilterTest, FiltersOnlyWhileOurRendererIsCurrent) {
    VantorMtlFilter& filter = Tulmar::Vantor::vantorMtlFilter();
    GetCOREInterface()->AssignCurRenderer(nullptr);
    EXPECT_FALSE(filter.Enabled()) << "no current renderer";
    EXPECT_EQ(GetCOREInterface()->GetCurrentRenderer(false), nullptr) << "asking creates none";
    GetCOREInterface()->AssignCurRenderer(new TestRenderer(Class_ID(0x1111, 0x2222)));
    EXPECT_FALSE(filter.Enabled()) << "another renderer";
    GetCOREInterface()->AssignCurRenderer(new TestRenderer(RENDERER_ID));
    EXPECT_TRUE(filter.Enabled());
    filter.Enable(false);
    EXPECT_FALSE(filter.Enabled());
}

TEST_F(MtlFilterTest, ExistingObjectsAreAlwaysOfferedAndTheHolderHandsOutTheOneFilter) {
    MaxStandIn::FakeTexmap map(Class_ID(0x260, 0));
    EXPECT_EQ(Tulmar::Vantor::vantorMtlFilter().Include(map, 0), TRUE) << "even of an incompatible class";
    Tulmar::Vantor::FilterHolder& holder = Tulmar::Vantor::filterHolder();
    EXPECT_EQ(holder.GetSubMtlBrowserFilter(), &Tulmar::Vantor::vantorMtlFilter());
    EXPECT_EQ(holder.GetSubMapBrowserFilter(), &Tulmar::Vantor::vantorMtlFilter());
    EXPECT_EQ(holder.GetID(), ISUBMTLMAP_BROWSERFILTER_INTERFACE_ID);
    EXPECT_EQ(Tulmar::Vantor::vantorMtlFilter().GetID(), IMTLBROWSERFILTER_INTERFACE_ID);
    EXPECT_STREQ(Tulmar::Vantor::vantorMtlFilter().FilterName(), L"VantorMtlFilter");
}

} // namespace
