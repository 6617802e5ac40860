#include "maxsdk/MaxScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MaxScriptBridge : public ::testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScripts(); }
    void TearDown() override { MaxStandIn::resetScripts(); }
};

// The number only serves as an identity to compare; the pointer must never be dereferenced.
INode* fakeNode(const std::uintptr_t n) {
    return reinterpret_cast<INode*>(n);
}

TEST_F(MaxScriptBridge, AnswersEachRegisteredTextWithItsResult) {
    FPValue number, flag, text, nodes;
    number.Load(TYPE_INT, 1);
    flag.Load(TYPE_BOOL, TRUE);
    text.Load(TYPE_STRING, L"C:\\bake\\out");
    Tab<INode*> found;
    found.SetCount(2);
    found[0] = fakeNode(0x100);
    found[1] = fakeNode(0x200);
    // The value is given the table's address, so found has to stay alive while nodes is being
    // used.
    nodes.Load(TYPE_INODE_TAB_BV, &found);
    MaxStandIn::setScriptResult(L"VantorRenderer.VantorFp.showListerDialog(1)", number);
    MaxStandIn::setScriptResult(L"macros.run \"Vantor\" \"Interactive\"", flag);
    MaxStandIn::setScriptResult(L"RTT_Data.FileOutput_FilePath", text);
    MaxStandIn::setScriptResult(L"l = getNodeByName \"key\"; l.includeList", nodes);

    struct Case {
        const MCHAR* script;
        std::function<void(const FPValue&)> check;
    };
    const std::vector<Case> cases = {
        {L"VantorRenderer.VantorFp.showListerDialog(1)",
         [](const FPValue& r) {
             EXPECT_EQ(TYPE_INT, r.type);
             EXPECT_EQ(1, r.i);
         }},
        {L"macros.run \"Vantor\" \"Interactive\"",
         [](const FPValue& r) {
             // The value was loaded as TYPE_BOOL, so this line also fixes the number behind that
             // name.
             EXPECT_EQ(4, r.type);
             EXPECT_EQ(TRUE, r.i);
         }},
        {L"RTT_Data.FileOutput_FilePath", [](const FPValue& r) { EXPECT_STREQ(L"C:\\bake\\out", r.s); }},
        {L"l = getNodeByName \"key\"; l.includeList",
         [](const FPValue& r) {
             ASSERT_EQ(TYPE_INODE_TAB_BV, r.type);
             ASSERT_EQ(2, r.n_tab->Count());
             EXPECT_EQ(fakeNode(0x200), (*r.n_tab)[1]);
             // With two entries the valid indices are 0 and 1, and index 2 must throw instead of
             // reading past the end.
             EXPECT_THROW((*r.n_tab)[2], MaxSDK::Util::TabOutOfRangeException);
         }},
    };
    for (const Case& c : cases) {
        // A failure is traced by the length of its script text; 28, for example, is the file path
        // query.
        SCOPED_TRACE(std::wstring(c.script).size());
        FPValue result;
        EXPECT_EQ(TRUE, ExecuteMAXScriptScript(c.script, TRUE, &result));
        c.check(result);
    }
    // The answer is copied out: a caller changing its result does not change the next answer.
    FPValue first;
    ExecuteMAXScriptScript(L"RTT_Data.FileOutput_FilePath", TRUE, &first);
    first.Load(TYPE_INT, 0);
    FPValue again;
    ExecuteMAXScriptScript(L"RTT_Data.FileOutput_FilePath", TRUE, &again);
    EXPECT_STREQ(L"C:\\bake\\out", again.s);
}

TEST_F(MaxScriptBridge, FailuresAndUnknownTextsAnswerFalseAndLeaveTheResult) {
    MaxStandIn::setScriptFailure(L"getFileVersion \"$max/3dsmax.exe\"");
    FPValue result;
    // The 77 is a marker: a call that answers FALSE must not write to the caller's result.
    result.Load(TYPE_INT, 77);
    for (const MCHAR* script : {L"getFileVersion \"$max/3dsmax.exe\"", L"never registered"}) {
        EXPECT_EQ(FALSE, ExecuteMAXScriptScript(script, FALSE, &result));
        EXPECT_EQ(77, result.i);
    }
    // A null text is answered with FALSE like an unknown one.
    EXPECT_EQ(FALSE, ExecuteMAXScriptScript(nullptr, FALSE, &result));

    // A failure registered later replaces a result.
    FPValue one;
    one.Load(TYPE_INT, 1);
    MaxStandIn::setScriptResult(L"x", one);
    MaxStandIn::setScriptFailure(L"x");
    EXPECT_EQ(FALSE, ExecuteMAXScriptScript(L"x", FALSE, &result));
}

TEST_F(MaxScriptBridge, RecordsEveryTextWithItsErrorMode) {
    FPValue one;
    one.Load(TYPE_INT, 1);
    MaxStandIn::setScriptResult(L"startObjectCreation VantorProxy", one);
    // The result argument is left out here, so a caller who only wants the side effect can omit
    // it.
    ExecuteMAXScriptScript(L"startObjectCreation VantorProxy", FALSE);
    ExecuteMAXScriptScript(L"unknown()", TRUE);
    ExecuteMAXScriptScript(L"startObjectCreation VantorProxy", TRUE);

    // Calls are recorded in order, whether or not the text is known, and repeats are kept: three
    // calls give three entries.
    const std::vector<MaxStandIn::ExecutedScript>& executed = MaxStandIn::executedScripts();
    ASSERT_EQ(3u, executed.size());
    EXPECT_EQ(L"startObjectCreation VantorProxy", executed[0].text);
    EXPECT_FALSE(executed[0].quietErrors);
    EXPECT_EQ(L"unknown()", executed[1].text);
    EXPECT_TRUE(executed[1].quietErrors);
    EXPECT_TRUE(executed[2].quietErrors);
}

TEST_F(MaxScriptBridge, FileInReportsSuccessOrTheReason) {
    MaxStandIn::setFileInResult(L"/scripts/vantor_v2.ms", true);
    MaxStandIn::setFileInResult(L"/scripts/broken_v1.ms", false, L"Syntax error at line 3");

    // Filled beforehand so that a success is seen to clear the old text and not merely leave the
    // buffer alone.
    MCHAR message[64] = L"stale";
    EXPECT_EQ(TRUE, filein_script_ex(L"/scripts/vantor_v2.ms", message, 64));
    EXPECT_STREQ(L"", message);
    EXPECT_EQ(FALSE, filein_script_ex(L"/scripts/broken_v1.ms", message, 64));
    EXPECT_STREQ(L"Syntax error at line 3", message);
    EXPECT_EQ(FALSE, filein_script_ex(L"/scripts/missing.ms", message, 64));
    EXPECT_STRNE(L"", message);
    EXPECT_EQ(FALSE, filein_script_ex(nullptr, message, 64));
    // The message buffer is optional, and a failure without one is still reported through the
    // return value.
    EXPECT_EQ(FALSE, filein_script_ex(L"/scripts/broken_v1.ms", nullptr));

    // Five calls but four entries: the call with a null name is not recorded, while the missing
    // file and the repeated one are.
    const std::vector<std::wstring> expected = {L"/scripts/vantor_v2.ms", L"/scripts/broken_v1.ms",
                                                L"/scripts/missing.ms", L"/scripts/broken_v1.ms"};
    EXPECT_EQ(expected, MaxStandIn::fileInScripts());
}

TEST_F(MaxScriptBridge, FileInMessageNeverOverrunsTheBuffer) {
    MaxStandIn::setFileInResult(L"long.ms", false, L"0123456789");
    MCHAR message[8];
    std::fill(std::begin(message), std::end(message), L'#');
    // A size of 5 leaves room for four characters and the terminator, so "0123456789" is cut to
    // "0123" and message[5] keeps its filler.
    filein_script_ex(L"long.ms", message, 5);
    EXPECT_STREQ(L"0123", message);
    EXPECT_EQ(L'#', message[5]);
    // With a size of 0 there is no room even for a terminator, so the buffer must stay as the
    // previous call left it.
    filein_script_ex(L"long.ms", message, 0);
    EXPECT_STREQ(L"0123", message);
}

TEST_F(MaxScriptBridge, PreferencesSaveAndLoadTheSceneScriptFlags) {
    MAXScriptPrefs prefs;
    // Nothing has been saved since the reset, so loading gives the defaults, which are true for
    // both flags.
    prefs.LoadMAXScriptPreferences();
    EXPECT_TRUE(prefs.loadSaveSceneScripts);
    EXPECT_TRUE(prefs.loadSavePersistentGlobals);

    prefs.loadSaveSceneScripts = false;
    prefs.loadSavePersistentGlobals = false;
    // Changing the fields affects just that object: a second one loaded before the save still sees
    // the stored defaults.
    MAXScriptPrefs unsaved;
    unsaved.LoadMAXScriptPreferences();
    EXPECT_TRUE(unsaved.loadSaveSceneScripts);

    prefs.SaveMAXScriptPreferences();
    MAXScriptPrefs reloaded;
    reloaded.LoadMAXScriptPreferences();
    EXPECT_FALSE(reloaded.loadSaveSceneScripts);
    EXPECT_FALSE(reloaded.loadSavePersistentGlobals);
    EXPECT_FALSE(MaxStandIn::storedScriptPrefs().loadSaveSceneScripts);
}

} // namespace
