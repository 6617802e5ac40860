#include "tulmar/win/TranslationTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tulmar {
namespace {

const std::string SEVEN_LANGUAGES =
    "English,German,Italian,Spanish,French,Russian,Ukrainian\r\n"
    "Render,Rendern,Renderizza,Renderizar,Rendu,\xD0\xA0\xD0\xB5\xD0\xBD\xD0\xB4\xD0\xB5\xD1\x80,"
    "\xD0\xA0\xD0\xB5\xD0\xBD\xD0\xB4\xD0\xB5\xD1\x80\r\n"
    "\"Red, green, blue\",\"Rot, Gr\xC3\xBCn, Blau\",\"Rosso, verde, blu\",\"Rojo, verde, azul\","
    "\"Rouge, vert, bleu\",R,U\r\n"
    "\"Say \"\"hi\"\"\",\"Sag \"\"hallo\"\"\",i,s,f,r,u\r\n"
    "\"Two\r\nlines\",\"Zwei\r\nZeilen\",i,s,f,r,u\r\n"
    "Untranslated,,,,,,\r\n"
    "\r\n";

class TranslationTableTest : public testing::Test {
protected:
    void SetUp() override { mModule = WinApiStandIn_RegisterModule(L"Localized.dlr", nullptr); }
    void TearDown() override { WinApiStandIn_RemoveFakeModule(mModule); }

    void addTable(const wchar_t* name, const std::string& csv) {
        ASSERT_TRUE(WinApiStandIn_AddResource(mModule, RT_RCDATA, name, csv.data(), DWORD(csv.size())));
    }

    // Counts how often it is called while registered.
    struct Counter {
        int calls = 0;
        CallbackLifetime lifetime;
    };
    std::unique_ptr<Counter> watch() {
        auto counter = std::make_unique<Counter>();
        counter->lifetime = mTable.registerCallback([c = counter.get()] { ++c->calls; });
        return counter;
    }

    HINSTANCE mModule = nullptr;
    TranslationTable mTable;
};

TEST_F(TranslationTableTest, WithoutATableEverythingIsEnglish) {
    EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"Render"));
    EXPECT_EQ(mTable.getCurrentLanguage(), String(u"English"));
    ASSERT_EQ(mTable.getLanguageList().size(), 1);
    EXPECT_FALSE(mTable.switchLanguage(String(u"German")));
    EXPECT_FALSE(mTable.loadTable(mModule, String(u"Localization.csv")));
}

TEST_F(TranslationTableTest, ReadsSevenLanguagesWithQuotedFields) {
    addTable(L"Localization.csv", SEVEN_LANGUAGES);
    ASSERT_TRUE(mTable.loadTable(mModule, String(u"localization.CSV")));

    const Stack<String> languages = mTable.getLanguageList();
    const char16_t* expected[] = {u"English", u"German", u"Italian", u"Spanish", u"French", u"Russian", u"Ukrainian"};
    ASSERT_EQ(languages.size(), 7);
    for (i32 i = 0; i < 7; ++i) {
        EXPECT_EQ(languages[i], String(expected[i]));
    }
    EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"Render"));

    ASSERT_TRUE(mTable.switchLanguage(String(u"german")));
    EXPECT_EQ(mTable.getCurrentLanguage(), String(u"German"));
    struct Case {
        const char16_t* english;
        const char16_t* german;
    };
    const Case cases[] = {
        {u"Render", u"Rendern"},
        {u"Red, green, blue", u"Rot, Gr\u00fcn, Blau"},
        {u"Say \"hi\"", u"Sag \"hallo\""},
        {u"Two\nlines", u"Zwei\nZeilen"},
        {u"Untranslated", u"Untranslated"},
        {u"Not in the table", u"Not in the table"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mTable.getLocalized(String(c.english)), String(c.german)) << String(c.english);
    }
    ASSERT_TRUE(mTable.switchLanguage(String(u"Ukrainian")));
    EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"\u0420\u0435\u043d\u0434\u0435\u0440"));
}

TEST_F(TranslationTableTest, ASecondTableAddsToTheFirst) {
    addTable(L"Localization.csv", SEVEN_LANGUAGES);
    addTable(L"SharedLocalization.csv", "German,English\nTeilen,Share\nRendern (neu),Render\n");
    ASSERT_TRUE(mTable.loadTable(mModule, String(u"Localization.csv")));
    ASSERT_TRUE(mTable.loadTable(mModule, String(u"SharedLocalization.csv")));
    ASSERT_TRUE(mTable.switchLanguage(String(u"German")));
    EXPECT_EQ(mTable.getLocalized(String(u"Share")), String(u"Teilen"));
    EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"Rendern (neu)"));
    EXPECT_EQ(mTable.getLocalized(String(u"Say \"hi\"")), String(u"Sag \"hallo\""));
    EXPECT_EQ(mTable.getLanguageList().size(), 7);
}

TEST_F(TranslationTableTest, AMalformedTableChangesNothing) {
    addTable(L"Good.csv", "English,German\nRender,Rendern\n");
    ASSERT_TRUE(mTable.loadTable(mModule, String(u"Good.csv")));
    ASSERT_TRUE(mTable.switchLanguage(String(u"German")));
    const auto counter = watch();

    const char* malformed[] = {
        "",
        "German,French\nRendern,Rendu\n",         // no English column
        "English,German\nRender,\"Rendern\n",     // unclosed quote
        "English,German\nRender,\"Rend\"ern\n",   // text after a closing quote
        "English,German\nRender,Ren\"dern\n",     // quote inside an unquoted field
        "English,German\nRender\n",               // too few fields
        "English,German\nRender,Rendern,extra\n", // too many fields
        "English,English\nRender,Render\n",       // a language twice
        "English,\nRender,Rendern\n",             // a nameless language
        "English,German\nRender,Rend\xFF"
        "ern\n",                            // not UTF-8
        "English,German\rRender,Rendern\r", // bare carriage returns
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        const HINSTANCE holder = WinApiStandIn_RegisterModule(L"Malformed.dlr", nullptr);
        ASSERT_TRUE(WinApiStandIn_AddResource(holder, RT_RCDATA, L"Bad.csv", text, DWORD(std::string(text).size())));
        EXPECT_FALSE(mTable.loadTable(holder, String(u"Bad.csv")));
        WinApiStandIn_RemoveFakeModule(holder);
        EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"Rendern"));
        EXPECT_EQ(mTable.getLanguageList().size(), 2);
    }
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(TranslationTableTest, AMalformedFirstTableLeavesEnglish) {
    addTable(L"Localization.csv", "English,German\nRender,\"Rendern\n");
    EXPECT_FALSE(mTable.loadTable(mModule, String(u"Localization.csv")));
    EXPECT_FALSE(mTable.switchLanguage(String(u"German")));
    EXPECT_EQ(mTable.getLocalized(String(u"Render")), String(u"Render"));
}

TEST_F(TranslationTableTest, CallbacksRunOnceOnEachLoadAndLanguageChange) {
    addTable(L"Localization.csv", SEVEN_LANGUAGES);
    const auto first = watch();
    const auto second = watch();

    ASSERT_TRUE(mTable.loadTable(mModule, String(u"Localization.csv")));
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);

    ASSERT_TRUE(mTable.switchLanguage(String(u"French")));
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(second->calls, 2);

    // Neither the current language again nor an unknown one is a change.
    EXPECT_TRUE(mTable.switchLanguage(String(u"French")));
    EXPECT_FALSE(mTable.switchLanguage(String(u"Klingon")));
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(mTable.getCurrentLanguage(), String(u"French"));

    second->lifetime.release();
    ASSERT_TRUE(mTable.switchLanguage(String(u"English")));
    EXPECT_EQ(first->calls, 3);
    EXPECT_EQ(second->calls, 2);
}

TEST_F(TranslationTableTest, ACallbackMayEndAnotherAndSeesTheNewLanguage) {
    addTable(L"Localization.csv", SEVEN_LANGUAGES);
    ASSERT_TRUE(mTable.loadTable(mModule, String(u"Localization.csv")));
    String seen;
    auto later = watch();
    CallbackLifetime first = mTable.registerCallback([&] {
        seen = mTable.getLocalized(String(u"Render"));
        later->lifetime.release();
    });
    // Registered after `later`, so it runs after it: move `later`'s registration behind it.
    later->lifetime = mTable.registerCallback([c = later.get()] { ++c->calls; });

    ASSERT_TRUE(mTable.switchLanguage(String(u"Spanish")));
    EXPECT_EQ(seen, String(u"Renderizar"));
    EXPECT_EQ(later->calls, 0);
}

TEST(TranslationTableLifetimeTest, ALifetimeMayOutliveItsTable) {
    CallbackLifetime lifetime;
    {
        TranslationTable table;
        lifetime = table.registerCallback([] {});
    }
    lifetime.release();
    EXPECT_FALSE(lifetime.isActive());
}

TEST(TranslationTableInstanceTest, OneInstancePerProcess) {
    EXPECT_EQ(&TranslationTable::getInstance(), &TranslationTable::getInstance());
}

} // namespace
} // namespace Tulmar
