/*
 * Exercises the filter that accepts or rejects material and map classes, together with the rule
 * sets of class ids and category strings behind such decisions. The fixture tests hand made-up
 * class descriptors to includeImpl and then read the rejection back from the shared debug log.
 * That log is a singleton and keeps its entries between calls, so a test that checks two
 * rejections has to clear it in between. The last test asks the rule functions directly and needs
 * no log.
 */
#include "VantorMaxShared/MaterialRules.h"
#include "VantorMaxShared/MtlFilter.h"

#include "tulmar/core/DebugLogger.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// A class descriptor with freely chosen superclass, id, name and category. Create gives null, as
// the tests need only the description and never an instance.
class NamedClass : public ClassDesc {
public:
    NamedClass(const SClass_ID superClass, const Class_ID id, std::wstring name, std::wstring category)
        : mSuperClass(superClass)
        , mId(id)
        , mName(std::move(name))
        , mCategory(std::move(category)) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return mName.c_str(); }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return mCategory.c_str(); }

private:
    SClass_ID mSuperClass;
    Class_ID mId;
    std::wstring mName;
    std::wstring mCategory;
};

class Entry : public IMaterialBrowserEntryInfo {
public:
    const MCHAR* GetEntryName() const override { return L"entry"; }
    const MCHAR* GetEntryCategory() const override { return L"Maps\\Elsewhere"; }
};

class MaterialRulesTest : public HelpersTest::DevelopmentTraces {
protected:
    // Gives a default entry when the log is empty, so the checks that follow fail on their values
    // instead of indexing past the end.
    static DebugLogEntry onlyTrace() {
        const Stack<DebugLogEntry> entries = DebugLogger::instance().entries();
        EXPECT_EQ(entries.size(), 1);
        return entries.size() ? entries[0] : DebugLogEntry();
    }
};

} // namespace

TEST_F(MaterialRulesTest, ExcludedClassesAreTracedInTheDevelopmentEnvironment) {
    NamedClass material(MATERIAL_CLASS_ID, Class_ID(0xabc, 0x12), L"Odd", L"Other");
    EXPECT_FALSE(vantorMtlFilter().includeImpl(material, 1));
    DebugLogEntry trace = onlyTrace();
    EXPECT_EQ(trace.function, String(u"Tulmar::Vantor::VantorMtlFilter::includeImpl"));
    EXPECT_EQ(trace.source, String(u"MtlFilter"));
    EXPECT_EQ(trace.line, 77);
    EXPECT_EQ(trace.text, String(u"IMtlRender_Compatibility_MtlBase incompatible material: 0xABC 0x12 (Odd, "
                                 u"category:Other, )"));

    DebugLogger::instance().clear();
    // The descriptor holds its interfaces without owning them, so the entry outlives it.
    Entry entry;
    NamedClass map(TEXMAP_CLASS_ID, Class_ID(0xabc, 0x13), L"Elsewhere map", L"");
    // The category in the expected trace, Maps\Elsewhere, comes from this attached entry and not
    // from the descriptor.
    map.AddInterface(&entry);
    EXPECT_FALSE(vantorMtlFilter().includeImpl(map, 0));
    trace = onlyTrace();
    EXPECT_EQ(trace.line, 123);
    EXPECT_EQ(trace.text, String(u"Incompatible category:Maps\\Elsewhere(map:Elsewhere map)"));
}

TEST(MaterialRulesSetsTest, CategoriesCompareExactly) {
    EXPECT_TRUE(isAllowedMapCategory(String()));
    EXPECT_TRUE(isAllowedMapCategory(u"Maps\\General"));
    EXPECT_FALSE(isAllowedMapCategory(u"maps\\general"));
    EXPECT_FALSE(isAllowedMapCategory(u"Maps\\General "));
    EXPECT_TRUE(isCompatibleMaterialClass(Class_ID(0x37bf3f2f, 0x7034695c)));
    // A matching first half is not enough: both halves of the id count.
    EXPECT_FALSE(isCompatibleMaterialClass(Class_ID(0x37bf3f2f, 0)));
    EXPECT_TRUE(isIncompatibleMapClass(Class_ID(0, 0x284441bc)));
    EXPECT_TRUE(isCompatibleMapClass(Class_ID(0x57e51fcd, 0x337f3717)));
}
