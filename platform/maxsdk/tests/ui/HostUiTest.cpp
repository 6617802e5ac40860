/*
 * Checks the host services that plugins talk to: action tables, icon files, exclusion lists,
 * filters, the log, the progress bar, colours, session paths and global utilities. Dialogs and
 * cancelling are scripted in advance through MaxStandIn, then the service is called and its answer
 * compared with the script. Much of this state outlives a single test, so tests clear it first,
 * compare with a count taken beforehand, or undo their changes at the end.
 */
#include <maxsdk/Actions.h>
#include <maxsdk/ExclList.h>
#include <maxsdk/Filters.h>
#include <maxsdk/HostUi.h>
#include <maxsdk/INode.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// An action whose command is a function given by the test. An empty function makes ExecuteAction
// report failure, and the optional flag tells the test that DeleteThis ran. Items handed to a
// table must come from new, because DeleteThis deletes the object; an item on the stack may only
// be used without a table.
class TestItem : public ActionItem {
public:
    TestItem(const int id, std::function<void()> run, bool* deleted = nullptr)
        : mId(id)
        , mRun(std::move(run))
        , mDeleted(deleted) {}
    int GetId() override { return mId; }
    BOOL ExecuteAction() override {
        if (!mRun) {
            return FALSE;
        }
        mRun();
        return TRUE;
    }
    void GetButtonText(MSTR& text) override { text = L"Button"; }
    void GetMenuText(MSTR& text) override { text = L"Menu"; }
    void GetDescriptionText(MSTR& text) override { text = L"Description"; }
    void GetCategoryText(MSTR& text) override { text = L"Category"; }
    BOOL IsEnabled() override { return enabled; }
    MaxIcon* GetIcon() override { return icon.get(); }
    void DeleteThis() override {
        // The flag belongs to the test and must outlive the item. It is set first, since no member
        // may be touched after the delete.
        if (mDeleted) {
            *mDeleted = true;
        }
        delete this;
    }
    bool enabled = true;
    std::unique_ptr<MaxBmpFileIcon> icon;

private:
    int mId;
    std::function<void()> mRun;
    bool* mDeleted;
};

TEST(ActionsTest, TablesRunTheirEnabledItemsThroughTheManager) {
    IActionManager* manager = GetActionManager();
    int runs = 0;
    bool deleted = false;
    {
        // The table lives in an inner block, so its destructor runs before the last two checks,
        // which look at what it leaves behind.
        ActionTable table(0x221D3A84, kActionMainUIContext, MSTR(L"Tools"));
        auto* first = new TestItem(
            0, [&] { ++runs; }, &deleted);
        auto* second = new TestItem(1, nullptr);
        EXPECT_TRUE(table.AppendOperation(first));
        EXPECT_TRUE(table.AppendOperation(second));
        // A refused item is not taken over by the table, so the unique_ptr keeps ownership and
        // frees it.
        auto duplicate = std::make_unique<TestItem>(1, nullptr);
        EXPECT_FALSE(table.AppendOperation(duplicate.get())) << "ids are unique within a table";
        EXPECT_EQ(first->GetTable(), &table);
        // GetAction looks up by id, while the index operator counts positions. With two items,
        // index 2 is already past the end and gives null.
        EXPECT_EQ(table.GetAction(1), second);
        EXPECT_EQ(table.GetAction(7), nullptr);
        EXPECT_EQ(table[2], nullptr);

        EXPECT_TRUE(manager->RegisterActionContext(kActionMainUIContext, L"Main UI"));
        EXPECT_FALSE(manager->RegisterActionContext(kActionMainUIContext, L"Again"));
        EXPECT_TRUE(manager->RegisterActionTable(&table));
        EXPECT_FALSE(manager->RegisterActionTable(&table));
        EXPECT_EQ(manager->FindTable(0x221D3A84), &table);

        ActionCallback callback;
        EXPECT_FALSE(manager->IsActionTableActive(0x221D3A84));
        EXPECT_TRUE(manager->ActivateActionTable(&callback, 0x221D3A84));
        EXPECT_TRUE(manager->IsActionTableActive(0x221D3A84));
        EXPECT_FALSE(manager->ActivateActionTable(&callback, 42)) << "unknown table";

        EXPECT_TRUE(manager->ExecuteAction(0x221D3A84, 0));
        EXPECT_FALSE(manager->ExecuteAction(0x221D3A84, 1)) << "an item without a command reports failure";
        // The manager has to ask IsEnabled before running an item. The counter stays at 1, from
        // the single successful call above.
        first->enabled = false;
        EXPECT_FALSE(manager->ExecuteAction(0x221D3A84, 0));
        EXPECT_EQ(runs, 1);

        // Deactivating takes the same callback that activated the table; null does not match and
        // changes nothing.
        EXPECT_FALSE(manager->DeactivateActionTable(nullptr, 0x221D3A84)) << "not this table's callback";
        EXPECT_TRUE(manager->DeactivateActionTable(&callback, 0x221D3A84));
    }
    EXPECT_TRUE(deleted) << "the table deletes its items";
    EXPECT_EQ(manager->FindTable(0x221D3A84), nullptr) << "a destroyed table leaves the manager";
}

TEST(ActionsTest, IconsAnswerFromTheRegisteredIconFiles) {
    // The registered file holds two images, which is what GetNumImages later reports. A name that
    // was not registered counts as 0 images.
    MaxStandIn::registerIconFile(L"VantorRenderer0", 2);
    TestItem item(0, nullptr);
    // Without an icon the item answers -1 as its index, so 0 remains usable as a real image index.
    EXPECT_FALSE(item.HasIcon());
    EXPECT_EQ(item.GetIconIndex(), -1);
    item.icon = std::make_unique<MaxBmpFileIcon>(L"VantorRenderer0", 1);
    EXPECT_TRUE(item.HasIcon());
    EXPECT_EQ(item.GetIconFileName(), MSTR(L"VantorRenderer0"));
    EXPECT_EQ(item.GetIconIndex(), 1);
    EXPECT_EQ(item.icon->GetNumImages(), 2);
    EXPECT_EQ(MaxBmpFileIcon(L"Missing", 1).GetNumImages(), 0);
    MaxStandIn::forgetIconFiles();
}

TEST(ExclListTest, KeepsNodesOnceAndForgetsDeletedOnes) {
    auto a = std::make_unique<INode>();
    auto b = std::make_unique<INode>();
    ExclList list;
    EXPECT_EQ(list.Flags(), NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);
    EXPECT_FALSE(list.GetInclude());
    // AddNode returns the position of the node. Adding a again gives its old position 0 and leaves
    // the count at 2, and null is refused with -1.
    EXPECT_EQ(list.AddNode(a.get()), 0);
    EXPECT_EQ(list.AddNode(b.get()), 1);
    EXPECT_EQ(list.AddNode(a.get()), 0) << "a node is in the list once";
    EXPECT_EQ(list.AddNode(nullptr), -1);
    EXPECT_EQ(list.Count(), 2);
    list.SetInclude(TRUE);
    EXPECT_EQ(list.Flags(), NT_INCLUDE | NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);

    // The slot of a deleted node stays in place and reads as null, so the other positions do not
    // shift. It still counts: after a is removed, the remaining 1 is this empty slot.
    b.reset();
    EXPECT_EQ(list[1], nullptr) << "a deleted node reads as null, not as a dangling pointer";
    EXPECT_EQ(list[0], a.get());
    EXPECT_EQ(list[5], nullptr);
    list.RemoveNode(a.get());
    EXPECT_EQ(list.Count(), 1);
}

TEST(ExclListTest, TheDialogAnswersAsScripted) {
    auto a = std::make_unique<INode>();
    auto b = std::make_unique<INode>();
    ExclList list;
    list.AddNode(a.get());
    // The dialog counter runs on across tests, so the check at the end uses the difference. All
    // four calls count, with or without a script.
    const int shown = MaxStandIn::exclusionDialogCount();

    EXPECT_FALSE(MaxStandIn::doExclusionListDialog(&list)) << "no script: the user closes the dialog";
    // The first argument decides how the dialog is closed. With false the scripted nodes are
    // ignored and the list keeps only a.
    MaxStandIn::scriptExclusionDialog(false, {b.get()}, true);
    EXPECT_FALSE(MaxStandIn::doExclusionListDialog(&list));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], a.get());
    // Accepting replaces the content instead of adding to it: the list takes the scripted order, b
    // before a, and the include flag.
    MaxStandIn::scriptExclusionDialog(true, {b.get(), a.get()}, true);
    EXPECT_TRUE(MaxStandIn::doExclusionListDialog(&list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], b.get());
    EXPECT_TRUE(list.GetInclude());
    EXPECT_FALSE(MaxStandIn::doExclusionListDialog(&list)) << "the script is used up";
    EXPECT_EQ(MaxStandIn::exclusionDialogCount(), shown + 4);
}

// Serves as display and select filter at once; the single GetName overrides that of both bases. It
// hides and filters every node, so any node still shown proves that the filter was not consulted.
class NamedFilter : public DisplayFilterCallback, public SelectFilterCallback {
public:
    const MCHAR* GetName() override { return L"Hide all"; }
    BOOL IsVisible(SClass_ID, Class_ID, INode*) override { return FALSE; }
    BOOL IsFiltered(SClass_ID, Class_ID, INode*) override { return TRUE; }
};

TEST(FiltersTest, DisplayFiltersHideOnlyWhileSwitchedOn) {
    NamedFilter filter;
    INode node;
    EXPECT_TRUE(MaxStandIn::registerDisplayFilterCallback(&filter));
    EXPECT_FALSE(MaxStandIn::registerDisplayFilterCallback(&filter));
    EXPECT_FALSE(MaxStandIn::registerDisplayFilterCallback(nullptr));
    EXPECT_TRUE(MaxStandIn::registerSelectFilterCallback(&filter));
    // The newest filter is the last one, so the index is taken from the count and does not assume
    // that the list was empty before.
    EXPECT_EQ(MaxStandIn::displayFilter(MaxStandIn::displayFilterCount() - 1), &filter);
    EXPECT_STREQ(MaxStandIn::selectFilter(0)->GetName(), L"Hide all");
    EXPECT_TRUE(MaxStandIn::displayFiltersShow(&node));
    filter.on = TRUE;
    EXPECT_FALSE(MaxStandIn::displayFiltersShow(&node));
    // The filter is a local object whose pointer has been registered, so it must be taken out
    // before the test returns. Its switch is still on at that point, so the node can only reappear
    // because of the removal.
    MaxStandIn::unregisterDisplayFilterCallback(&filter);
    MaxStandIn::unregisterSelectFilterCallback(&filter);
    EXPECT_TRUE(MaxStandIn::displayFiltersShow(&node));
    EXPECT_EQ(MaxStandIn::selectFilter(0), nullptr);
}

// In a wide format %s takes wide text here, as on Windows, where standard C would expect narrow
// text. %S and %hs take narrow text and %ls wide text.
TEST(HostUiTest, LogEntriesAreFormattedWithTheWindowsMeaningOfTextConversions) {
    LogSys* log = GetLogSys();
    log->clear();
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    log->LogEntry(SYSLOG_BROADCAST | SYSLOG_INFO, FALSE, L"Vantor Renderer Log", L"%s: %d%%", L"Frame", 12);
    // The width in %-6s pads "ab" with four spaces on the right, which shows that flags and widths
    // survive the handling of the conversions.
    log->LogEntry(SYSLOG_ERROR, TRUE, L"T", L"[%-6s|%c|%hs|%S]", L"ab", L'x', "narrow", "also");
    log->LogEntry(SYSLOG_WARN, FALSE, L"T", L"%ls and %.2f", L"explicit", 1.5);
    // A null format still makes an entry, with empty text, so four entries are expected.
    log->LogEntry(SYSLOG_WARN, FALSE, L"T", nullptr);
    const Case cases[] = {{nullptr, L"Frame: 12%"},
                          {nullptr, L"[ab    |x|narrow|also]"},
                          {nullptr, L"explicit and 1.50"},
                          {nullptr, L""}};
    ASSERT_EQ(log->entries().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log->entries()[i].text, MSTR(cases[i].expected)) << i;
    }
    // The type is stored with both bits, exactly as the first call combined them.
    EXPECT_EQ(log->entries()[0].type, 0x10004u);
    EXPECT_EQ(log->entries()[0].title, MSTR(L"Vantor Renderer Log"));
    const std::wstring longText(3000, L'y');
    log->LogEntry(SYSLOG_INFO, FALSE, L"T", L"%s", longText.c_str());
    EXPECT_EQ(log->entries().back().text.Length(), 3000) << "long texts are not cut";
}

TEST(HostUiTest, ProgressRecordsAndCancelsAsScripted) {
    MaxStandIn::resetProgress();
    MaxStandIn::scriptProgressCancelAt(50);
    // The loop asks for cancellation before each update. The updates 0, 25 and 50 go through, the
    // script cancels at 50, and 75 is never sent.
    const auto work = [](void*) -> DWORD {
        for (int pct = 0; pct <= 100 && !MaxStandIn::getCancel(); pct += 25) {
            MaxStandIn::progressUpdate(pct);
        }
        return 7;
    };
    // progressStart hands back the return value of the work function, here 7, even though the work
    // was cancelled.
    EXPECT_EQ(MaxStandIn::progressStart(L"Saving proxy", TRUE, work, nullptr), 7u);
    EXPECT_TRUE(MaxStandIn::getCancel());
    MaxStandIn::progressEnd();
    MaxStandIn::progressEnd();
    // This is a reference to the live state, so the later size check sees whether the update of 75
    // was recorded.
    const MaxStandIn::ProgressState& state = MaxStandIn::progressState();
    EXPECT_EQ(state.updates, (std::vector<int>{0, 25, 50}));
    EXPECT_EQ(state.title, MSTR(L"Saving proxy"));
    EXPECT_EQ(state.ends, 1) << "ending twice ends once";
    MaxStandIn::progressUpdate(75);
    EXPECT_EQ(state.updates.size(), 3u) << "no bar, no update";
    MaxStandIn::progressStart(L"Again");
    EXPECT_FALSE(MaxStandIn::getCancel()) << "a new bar starts uncancelled";
}

TEST(HostUiTest, ColoursAndPathsAnswerWhatWasSet) {
    // The old colour is kept and put back below, because the colour table is shared with other
    // tests.
    const COLORREF selection = GetUIColor(COLOR_SELECTION);
    MaxStandIn::setUIColor(COLOR_SELECTION, 0x123456);
    EXPECT_EQ(GetUIColor(COLOR_SELECTION), COLORREF(0x123456));
    MaxStandIn::setUIColor(COLOR_SELECTION, selection);
    EXPECT_EQ(ColorMan()->GetColor(64), 0u);
    ColorMan()->SetColor(64, 0x00FF00);
    // 0x00FF00 has only its green byte set, so the point is (0, 1, 0) with each channel scaled
    // from 0 to 1.
    EXPECT_EQ(ColorMan()->GetColorAsPoint3(64), Point3(0.f, 1.f, 0.f));

    IPathConfigMgr* paths = IPathConfigMgr::GetPathConfigMgr();
    paths->clear();
    EXPECT_TRUE(paths->AddSessionPath(L"/assets", 1, 0));
    // The same path a second time and an empty path are both refused, so one entry remains.
    EXPECT_FALSE(paths->AddSessionPath(L"/assets", 1, 0));
    EXPECT_FALSE(paths->AddSessionPath(L""));
    EXPECT_EQ(paths->sessionPaths().size(), 1u);
}

// A global utility that gives a chosen answer from Start or throws instead. DeleteThis reports
// through a reference to the test's flag, so the flag has to outlive the object, and the object
// must come from new.
class TestGup : public GUP {
public:
    TestGup(const DWORD answer, bool& deleted, const bool fail = false)
        : mAnswer(answer)
        , mDeleted(deleted)
        , mFail(fail) {}
    DWORD Start() override {
        if (mFail) {
            throw std::runtime_error("start failed");
        }
        return mAnswer;
    }
    void Stop() override {}
    void DeleteThis() override {
        mDeleted = true;
        delete this;
    }

private:
    DWORD mAnswer;
    bool& mDeleted;
    bool mFail;
};

TEST(HostUiTest, GlobalUtilitiesStayOnlyWhenTheyAskTo) {
    struct Case {
        const char* name;
        DWORD answer;
        bool fail;
        bool kept;
    };
    // The throwing case would answer GUPRESULT_KEEP, so only the exception can be the reason for
    // dropping it. The exception must not leave startGlobalUtility, or the test would fail.
    for (const Case& c : {Case{"keep", GUPRESULT_KEEP, false, true}, Case{"no keep", GUPRESULT_NOKEEP, false, false},
                          Case{"throws", GUPRESULT_KEEP, true, false}}) {
        bool deleted = false;
        auto* plugin = new TestGup(c.answer, deleted, c.fail);
        EXPECT_EQ(MaxStandIn::startGlobalUtility(plugin), c.kept) << c.name;
        EXPECT_EQ(deleted, !c.kept) << c.name;
        // A utility that is not kept has already been deleted by the host, and only a kept one is
        // still the test's to delete.
        if (c.kept) {
            plugin->DeleteThis();
        }
    }
}

} // namespace
