// The built plug-in library, loaded as 3ds Max loads it: its seven entry points and what they answer.

#include "max.h"

#include "tulmar/win/TranslationTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Loads the built library before each test body, so that the tests reach it through its exported
// names and not through linked symbols. The assertion in the set-up keeps a test from running on a
// null module.
class PluginLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        mModule = LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str());
        ASSERT_NE(mModule, nullptr);
    }

    // The cast checks nothing: the caller has to state the export's exact signature, and a name
    // that is not exported gives a null pointer.
    template <typename Function> Function entry(const char* name) const {
        return reinterpret_cast<Function>(GetProcAddress(mModule, name));
    }

    HMODULE mModule = nullptr;
};

TEST_F(PluginLibraryTest, ExportsTheSevenEntryPointsWithTheLibrarysAnswers) {
    for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion", "LibInitialize",
                             "LibShutdown", "CanAutoDefer"}) {
        EXPECT_NE(GetProcAddress(mModule, name), nullptr) << name;
    }
    EXPECT_EQ(std::wstring(entry<const MCHAR* (*)()>("LibDescription")()), L"Vantor renderer utilities library");
    EXPECT_EQ(entry<ULONG (*)()>("LibVersion")(), Get3DSMAXVersion());
    EXPECT_EQ(entry<ULONG (*)()>("CanAutoDefer")(), 0u);
    const int count = entry<int (*)()>("LibNumberClasses")();
    // Valid indexes run from 0 to count - 1, so count and -1 are the nearest wrong ones on either
    // side. Both have to give null instead of a description.
    EXPECT_EQ(entry<ClassDesc* (*)(int)>("LibClassDesc")(count), nullptr);
    EXPECT_EQ(entry<ClassDesc* (*)(int)>("LibClassDesc")(-1), nullptr);
    EXPECT_EQ(entry<int (*)()>("LibShutdown")(), TRUE);
}

TEST_F(PluginLibraryTest, InitialisationLoadsBothTranslationTablesFromTheLibrarysResources) {
    EXPECT_EQ(entry<int (*)()>("LibInitialize")(), TRUE);
    for (const char16_t* table : {u"Localization.csv", u"SharedLocalization.csv"}) {
        EXPECT_TRUE(Tulmar::TranslationTable::getInstance().loadTable(HINSTANCE(mModule), table));
    }
}

} // namespace
