/*
 * Drives the rollout for distributed rendering, mainly its list of slaves. The store keeps that
 * list as three parallel arrays of addresses, names and switches, and the rollout shows them as
 * rows. Tests fill the arrays, act on the list control or the buttons as a user would, then read
 * back the rows, the arrays or both. The remaining tests cover address ordering, the network
 * search, the dialogs of the file import, and the folder for received files with its translated
 * tooltip.
 */
#include "VantorMax/tests/setupRollouts/RolloutFixture.h"

#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/settings/dialogRollouts/DrRollout.h"
#include "VantorMax/settings/dialogRollouts/IpBoxWidget.h"
#include "VantorMaxShared/HostVersion.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/win/ListViewWrapper.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/render/DrMaster.h"

#include <filesystem>

namespace Tulmar::Vantor::SettingsTest {
namespace {

using Wx::DialogAnswer;
using Wx::DialogScript;

// Entry i of each of the three properties belongs to row i, so a change to the rows has to keep
// all three in step.
constexpr i32 ADDRESSES = 1033;
constexpr i32 NAMES = 1035;
constexpr i32 ENABLED = 1056;
constexpr int SLAVE_LIST = 2337;

class DrRolloutTest : public RolloutFixture {
protected:
    // Addresses and names go in quietly and the switches last through set, so the list is brought
    // up to date when all three already fit together.
    void slaves(const Stack<String>& addresses, const Stack<String>& names, const Stack<bool>& enabled) {
        store().writeProperty(ADDRESSES, Property(addresses), 0, 0);
        store().writeProperty(NAMES, Property(names), 0, 0);
        set(ENABLED, Property(enabled));
    }
    WinApi::ListViewWrapper list() const { return WinApi::ListViewWrapper(item(SLAVE_LIST)); }
    /// Each row as "address|name|checked".
    Stack<String> rows() const {
        Stack<String> texts;
        for (i32 i = 0; i < list().rowCount(); ++i) {
            texts.push(list().text(i, 0) + u"|" + list().text(i, 1) + (list().isChecked(i) ? u"|on" : u"|off"));
        }
        return texts;
    }
    // The first click replaces the old selection and the following ones extend it. That is why
    // selecting 1 and 3 after 0, 1 and 2 leaves just two rows selected.
    void select(std::initializer_list<int> rows) {
        bool first = true;
        for (const int row : rows) {
            WinApiStandIn_clickListViewItem(item(SLAVE_LIST), row, !first);
            first = false;
        }
    }
    Stack<String> strings(const i32 id) { return store().getProperty(id).asStringArray(); }
    Stack<bool> bools(const i32 id) { return store().getProperty(id).asBoolArray(); }
};

TEST_F(DrRolloutTest, ControlsWriteTheirProperties) {
    open<DrRollout>();
    expectWiring({
        {Kind::CHECK, 2074, 1054, 0, {}},
        {Kind::CHECK, 2066, 1030, 0, {}},
        {Kind::CHECK, 2065, 1041, 0, {}},
        {Kind::SPIN, 2072, 1034, 4.f, Property(4)},
        {Kind::SPIN, 2068, 803, 25000.f, Property(25000)},
    });
}

TEST_F(DrRolloutTest, TheFolderButtonFollowsTheRetainSwitch) {
    open<DrRollout>();
    // On comes before off, so the button has to follow the switch in both directions.
    for (const bool on : {true, false}) {
        set(1054, Property(on));
        EXPECT_EQ(enabled(2557), on);
    }
}

TEST_F(DrRolloutTest, RowsPadTheShorterListAndAnUnfittingSwitchListChecksAll) {
    // The arrays are stored before the rollout opens, so its very first fill meets three different
    // lengths.
    store().writeProperty(ADDRESSES, Property(Stack<String>{u"10.0.0.1", u"10.0.0.2", u"10.0.0.3"}), 0, 0);
    store().writeProperty(NAMES, Property(Stack<String>{u"alpha", u"beta"}), 0, 0);
    store().writeProperty(ENABLED, Property(Stack<bool>{false}), 0, 0);
    open<DrRollout>();
    // The third row gets an empty name. One switch for three rows does not fit, so the whole
    // switch list is ignored: even the first row, whose stored value is false, shows as checked.
    EXPECT_EQ(rows(), (Stack<String>{u"10.0.0.1|alpha|on", u"10.0.0.2|beta|on", u"10.0.0.3||on"}));

    slaves({u"10.0.0.1", u"10.0.0.2", u"10.0.0.3"}, {u"alpha", u"beta", u"gamma"}, {true, false, true});
    EXPECT_EQ(rows(), (Stack<String>{u"10.0.0.1|alpha|on", u"10.0.0.2|beta|off", u"10.0.0.3|gamma|on"}))
        << "same row count: the rows are overwritten";
}

TEST_F(DrRolloutTest, ACheckOnOneOfTheSelectedRowsGoesToAllOfThemAndDeleteRemovesThem) {
    open<DrRollout>();
    slaves({u"a", u"b", u"c", u"d"}, {u"A", u"B", u"C", u"D"}, {true, true, true, true});
    select({0, 1, 2});
    // Row 1 was checked, so the click turns it off, and that new state goes to the selected rows 0
    // and 2 as well. Row 3 is not selected and keeps its check.
    WinApiStandIn_clickListViewCheckBox(item(SLAVE_LIST), 1);
    EXPECT_EQ(bools(ENABLED), (Stack<bool>{false, false, false, true}));
    EXPECT_EQ(rows()[2], String(u"c|C|off"));

    select({1, 3});
    ASSERT_TRUE(WinApiStandIn_pressListViewKey(item(SLAVE_LIST), VK_DELETE));
    EXPECT_EQ(rows(), (Stack<String>{u"a|A|off", u"c|C|off"}));
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"a", u"c"}));
    EXPECT_EQ(strings(NAMES), (Stack<String>{u"A", u"C"}));
}

TEST_F(DrRolloutTest, ColumnClicksSortWholeRows) {
    open<DrRollout>();
    slaves({u"host-b", u"10.0.0.10", u"Host-A", u"10.0.0.2"}, {u"delta", u"Beta", u"alpha", u"Charlie"},
           {true, false, true, false});
    // Names are compared without regard to case; otherwise Beta and Charlie would come before
    // alpha. Address and check mark move along with the name.
    WinApiStandIn_clickListViewColumn(item(SLAVE_LIST), 1);
    EXPECT_EQ(rows(), (Stack<String>{u"Host-A|alpha|on", u"10.0.0.10|Beta|off", u"10.0.0.2|Charlie|off",
                                     u"host-b|delta|on"}));
    WinApiStandIn_clickListViewColumn(item(SLAVE_LIST), 0);
    EXPECT_EQ(rows(), (Stack<String>{u"10.0.0.2|Charlie|off", u"10.0.0.10|Beta|off", u"Host-A|alpha|on",
                                     u"host-b|delta|on"}));
    // Sorting rewrites the stored arrays and not just the display.
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"10.0.0.2", u"10.0.0.10", u"Host-A", u"host-b"}));
}

TEST_F(DrRolloutTest, AddressOrder) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool less;
    };
    // Only four numeric parts count as a dotted address. "10.0.0" and "9.0.0" have three and
    // compare as text, where "1" comes before "9"; "10.0.0.x" is a name too and so follows
    // 9.0.0.1. Equal addresses give false, as a strict ordering requires.
    const Case cases[] = {
        {u"10.0.0.2", u"10.0.0.10", true},  {u"10.0.0.10", u"10.0.0.2", false},
        {u"9.1.1.1", u"10.0.0.0", true},    {u"Host-A", u"host-b", true},
        {u"host-b", u"Host-A", false},      {u"10.0.0.2", u"10.0.0.2", false},
        {u"10.0.0", u"9.0.0", true},        {u"10.0.0.x", u"9.0.0.1", false},
        // Dotted addresses before names, so that mixed lists have an order at all.
        {u"10.0.0.1", u"5", true},          {u"5", u"9.0.0.1", false},
        {u"9.0.0.1", u"10.0.0.1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slaveAddressLess(c.a, c.b), c.less) << String(c.a).asUtf8() << " < " << String(c.b).asUtf8();
    }
}

TEST_F(DrRolloutTest, AMixedListSortsByAddressWhateverItsStartingOrder) {
    const Stack<String> sorted{u"9.0.0.1|9.0.0.1|on", u"10.0.0.1|10.0.0.1|on", u"5|5|on", u"host|host|on"};
    const Stack<Stack<String>> starts{{u"5", u"10.0.0.1", u"host", u"9.0.0.1"},
                                      {u"9.0.0.1", u"host", u"5", u"10.0.0.1"},
                                      {u"10.0.0.1", u"9.0.0.1", u"host", u"5"}};
    open<DrRollout>();
    for (const Stack<String>& start : starts) {
        // Each row's resolved name is its address, so that a row shows whether it was kept together.
        slaves(start, start, {true, true, true, true});
        WinApiStandIn_clickListViewColumn(item(SLAVE_LIST), 0);
        EXPECT_EQ(rows(), sorted) << start[0].asUtf8();
    }
}

TEST_F(DrRolloutTest, AnUpdateDuringAnAddressEditLeavesTheListAlone) {
    open<DrRollout>();
    slaves({u"a", u"b"}, {u"A", u"B"}, {true, true});
    // The focus notification marks the start of an edit. The store still takes the new slaves
    // below, but the rows stay as they were until the focus is gone.
    SendMessageW(panel(), WM_COMMAND, MAKEWPARAM(1, EN_SETFOCUS), 0);
    slaves({u"x"}, {u"X"}, {true});
    EXPECT_EQ(rows(), (Stack<String>{u"a|A|on", u"b|B|on"}));
    SendMessageW(panel(), WM_COMMAND, MAKEWPARAM(1, EN_KILLFOCUS), 0);
    // The same values are set once more after the edit, and this update reaches the rows.
    slaves({u"x"}, {u"X"}, {true});
    EXPECT_EQ(rows(), (Stack<String>{u"x|X|on"}));
}

TEST_F(DrRolloutTest, AddStartsEditingANewRowWhoseAddressIsStored) {
    open<DrRollout>();
    slaves({u"a"}, {u"A"}, {true});
    ASSERT_TRUE(MaxStandIn::clickButton(item(2516)));
    EXPECT_EQ(list().rowCount(), 2);
    ASSERT_TRUE(WinApiStandIn_endListViewLabelEdit(item(SLAVE_LIST), L"10.1.1.1")) << "the new row is being edited";
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"a", u"10.1.1.1"}));
    // The new row also gets an empty name, which keeps the arrays the same length.
    EXPECT_EQ(strings(NAMES), (Stack<String>{u"A", u""}));
}

TEST_F(DrRolloutTest, RemoveTakesTheSelectedRowsOutOfEveryListLongEnough) {
    open<DrRollout>();
    slaves({u"s0", u"s1", u"s2", u"s3", u"s4"}, {u"n0", u"n1", u"n2", u"n3", u"n4"}, {true, false, true, false, true});
    // Both numbers refer to the rows before the removal. Taking out row 1 first and then index 3
    // of what is left would delete s4 instead of s3.
    select({1, 3});
    ASSERT_TRUE(MaxStandIn::clickButton(item(2517)));
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"s0", u"s2", u"s4"}));
    EXPECT_EQ(strings(NAMES), (Stack<String>{u"n0", u"n2", u"n4"}));
    EXPECT_EQ(bools(ENABLED), (Stack<bool>{true, true, true}));

    // Lists of other lengths (as stored, not as the list shows them): each loses only the rows it has.
    slaves({u"s0", u"s1", u"s2", u"s3"}, {u"n0", u"n1", u"n2", u"n3"}, {true, true, true, true});
    select({1, 3});
    // Written without a refresh, so the list still shows four rows with 1 and 3 selected. The two
    // names lose only n1, as there is no entry 3, while the five switches lose two and keep three.
    store().writeProperty(NAMES, Property(Stack<String>{u"n0", u"n1"}), 0, 0);
    store().writeProperty(ENABLED, Property(Stack<bool>{true, true, true, true, true}), 0, 0);
    ASSERT_TRUE(MaxStandIn::clickButton(item(2517)));
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"s0", u"s2"}));
    EXPECT_EQ(strings(NAMES), (Stack<String>{u"n0"}));
    EXPECT_EQ(bools(ENABLED), (Stack<bool>{true, true, true}));
}

TEST_F(DrRolloutTest, TheSearchListsTheSlavesOfThisHostVersionAllEnabled) {
    const String appName = u"Max" + String::fromInt(maxVersionYear());
    IDrMaster::setSearchAnswer(appName, {{u"10.0.0.5", u"render-5"}, {u"10.0.0.6", u"render-6"}});
    // An answer under another version's name, which must not show up in the result.
    IDrMaster::setSearchAnswer(u"Max1999", {{u"10.9.9.9", u"other"}});
    open<DrRollout>();
    ASSERT_TRUE(MaxStandIn::clickButton(item(2069)));
    // The prepared answer is not tied to the fixture, so it is emptied as soon as the search has
    // run, before any check.
    IDrMaster::setSearchAnswer(appName, {});
    EXPECT_EQ(strings(ADDRESSES), (Stack<String>{u"10.0.0.5", u"10.0.0.6"}));
    EXPECT_EQ(strings(NAMES), (Stack<String>{u"render-5", u"render-6"}));
    EXPECT_EQ(bools(ENABLED), (Stack<bool>{true, true}));
}

TEST_F(DrRolloutTest, AnUnreadableAddressFileIsReported) {
    open<DrRollout>();
    // The answers are queued before the click because the dialogs open while it is being handled.
    // They are used in order: the path for the file dialog, then OK for the error message.
    DialogScript::push(DialogAnswer::path(Io::Path(u"/nowhere/slaves.txt")));
    DialogScript::push(DialogAnswer::buttonLabel(Wx::MessageDialogButton::OK.label()));
    ASSERT_TRUE(MaxStandIn::clickButton(item(2070)));
    const Stack<Wx::DialogRecord> shown = DialogScript::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, String(u"Select file"));
    EXPECT_EQ(shown[0].filters, (Stack<Io::FileFilter>{{u"Plain text IP addresses", {u"txt"}}}));
    EXPECT_EQ(shown[1].title, String(u"Vantor renderer error"));
    EXPECT_EQ(shown[1].text, String(u"Cannot open/read the specified file."));
    EXPECT_EQ(shown[1].icon, Wx::ICON_ERROR);
}

TEST_F(DrRolloutTest, TheRetainTooltipNamesTheDumpFolderInTheCurrentLanguage) {
    // The first line of the table names the languages, and the English text serves as the key. The
    // placeholder must appear in each translation, as the folder is put in its place.
    const std::string table = "English,German\n\"When enabled, received EXR files from slaves will be stored in the "
                              "folder {FOLDER_NAME}\",\"Empfangene EXR-Dateien liegen in {FOLDER_NAME}\"\n";
    ASSERT_TRUE(WinApiStandIn_AddResource(moduleInstance, L"#10", L"DrRolloutTest.csv", table.data(),
                                          DWORD(table.size())));
    DrRollout& dr = open<DrRollout>();
    const String folder = (getPluginConfigDir() / Io::Path(u"drDump/")).nativeStr();
    EXPECT_EQ(dr.tooltips().textOf(2074),
              u"When enabled, received EXR files from slaves will be stored in the folder " + folder);
    TranslationTable::getInstance().loadTable(moduleInstance, u"DrRolloutTest.csv");
    TranslationTable::getInstance().switchLanguage(u"German");
    // The open rollout's tooltip changes with the language without being opened again, and the
    // folder in it stays the same.
    EXPECT_EQ(dr.tooltips().textOf(2074), u"Empfangene EXR-Dateien liegen in " + folder);

    // Removed first, so that finding the directory afterwards proves that the click created it.
    std::filesystem::remove_all(DrRollout::receivedExrFolder().toStd());
    set(1054, Property(true));
    // Earlier requests are dropped, so the count of one below belongs to this click alone.
    clearRecordedExternalRequests();
    ASSERT_TRUE(MaxStandIn::clickButton(item(2557)));
    EXPECT_TRUE(std::filesystem::is_directory(DrRollout::receivedExrFolder().toStd()));
    ASSERT_EQ(getRecordedExternalRequests().size(), 1);
    EXPECT_EQ(getRecordedExternalRequests()[0].kind, ExternalRequest::Kind::OPEN_FOLDER);
    EXPECT_EQ(getRecordedExternalRequests()[0].target, folder);
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
