/*
 * Shows the distributed-rendering slaves in a two-column list view with check boxes and moves them
 * between that list and three settings lists. The update method pads the stored lists to one
 * length and fills the rows, while commit reads all the rows back and writes the three lists
 * whole. Messages from the list drive in-place editing, deletion and sorting, which change only
 * the rows; the settings follow at the next commit. The mEditing flag ties these together: while
 * it is set, update and commit both return at once, so neither runs inside the other or during
 * typing.
 */
#include "VantorMax/settings/dialogRollouts/IpBoxWidget.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/MaxSettings.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Tulmar::Vantor {

namespace {

// These indexes follow the order of the addColumn calls in the constructor; swapping those calls
// means swapping these too.
constexpr i32 ADDRESS_COLUMN = 0;
constexpr i32 NAME_COLUMN = 1;
constexpr WORD DELETE_KEY = VK_DELETE;

/// The four numbers of a dotted address, or none.
Optional<std::array<i64, 4>> dottedNumbers(const String& address) {
    // Four parts alone do not make an address: a host name such as "a.b.c.d" also splits into
    // four, and fails at the number conversion below. The numbers are not checked against 255,
    // since they serve only for ordering.
    const Stack<String> parts = address.split(u".");
    if (parts.size() != 4) {
        return NONE;
    }
    std::array<i64, 4> numbers{};
    for (i32 i = 0; i < 4; ++i) {
        const Optional<i64> number = parts[i].toInt();
        if (!number) {
            return NONE;
        }
        numbers[size_t(i)] = *number;
    }
    return numbers;
}

/// Restores a flag when it goes out of scope.
class FlagScope {
public:
    // The earlier value is saved instead of assuming false, so a scope opened while the flag is
    // already set leaves it set at its end.
    explicit FlagScope(bool& flag)
        : mFlag(flag)
        , mSaved(flag) {
        mFlag = true;
    }
    ~FlagScope() { mFlag = mSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

} // namespace

bool slaveAddressLess(const String& a, const String& b) {
    const Optional<std::array<i64, 4>> first = dottedNumbers(a);
    const Optional<std::array<i64, 4>> second = dottedNumbers(b);
    if (first && second) {
        return *first < *second;
    }
    // Text order across the two kinds would make a cycle ("10.0.0.1" < "5" < "9.0.0.1" < "10.0.0.1"), which no sort
    // can follow: the dotted addresses come first.
    if (first || second) {
        return first.has_value();
    }
    return a.toLower() < b.toLower();
}

IpBoxWidget::IpBoxWidget(const HWND dialog, const int listView)
    : mList(WinApi::ListViewWrapper::fromChild(WindowHandle(dialog), listView)) {
    mList.setExtendedStyle(LVS_EX_GRIDLINES);
    mList.addColumn(u"IP/Hostname", 100);
    mList.addColumn(u"Resolved name", 170);
}

void IpBoxWidget::setEnabled(const bool on) {
    EnableWindow(mList.window().hwnd(), on ? TRUE : FALSE);
}

void IpBoxWidget::update(MaxSettings& settings, TimeValue) {
    if (mEditing) {
        return;
    }
    // Changing texts and checks can make the list view send notifications; with the flag set, a
    // commit they cause returns before it can store half-filled rows.
    const FlagScope editing(mEditing);
    Stack<bool> enabled = settings.getProperty(SettingId::DR_SLAVE_ENABLED).asBoolArray();
    Stack<String> addresses = settings.getProperty(SettingId::DR_SLAVE_ADDRESSES).asStringArray();
    Stack<String> names = settings.getProperty(SettingId::DR_SLAVE_RESOLVED_NAMES).asStringArray();
    // The longer list decides the row count: three addresses and one name give three rows, the
    // last two with an empty name.
    const i32 count = std::max(addresses.size(), names.size());
    while (addresses.size() < count) {
        addresses.push(String());
    }
    while (names.size() < count) {
        names.push(String());
    }
    // A list of switches that does not fit the slaves is no answer for any of them: all render.
    if (enabled.size() != count) {
        enabled = Stack<bool>();
        for (i32 i = 0; i < count; ++i) {
            enabled.push(true);
        }
    }
    // Rows are rebuilt only when their number changes. With the same number they are rewritten in
    // place, which keeps the existing rows.
    if (mList.rowCount() != count) {
        mList.clear();
        for (i32 i = 0; i < count; ++i) {
            mList.addRow(addresses[i], enabled[i]);
        }
    } else {
        for (i32 i = 0; i < count; ++i) {
            mList.setText(i, ADDRESS_COLUMN, addresses[i]);
            mList.setChecked(i, enabled[i]);
        }
    }
    for (i32 i = 0; i < count; ++i) {
        mList.setText(i, NAME_COLUMN, names[i]);
    }
}

void IpBoxWidget::commit(MaxSettings& settings, const TimeValue t) {
    if (mEditing) {
        return;
    }
    const FlagScope editing(mEditing);
    const i32 rows = mList.rowCount();
    Stack<String> addresses;
    Stack<String> names;
    Stack<bool> checked;
    for (i32 i = 0; i < rows; ++i) {
        addresses.push(mList.text(i, ADDRESS_COLUMN));
        names.push(mList.text(i, NAME_COLUMN));
        checked.push(mList.isChecked(i));
    }
    const Stack<bool> stored = settings.getProperty(SettingId::DR_SLAVE_ENABLED).asBoolArray();
    // Ends as the last row whose check differs from the stored one, or -1 if none does. Rows
    // beyond the shorter of the two lists are not compared.
    i32 changed = -1;
    for (i32 i = 0; i < std::min(rows, stored.size()); ++i) {
        if (checked[i] != stored[i]) {
            changed = i;
        }
    }
    // A check toggled on one of several selected rows applies to all of them.
    const Stack<i32> selected = mList.selectedRows();
    if (changed >= 0 && std::find(selected.begin(), selected.end(), changed) != selected.end()) {
        for (const i32 row : selected) {
            checked[row] = checked[changed];
            mList.setChecked(row, checked[changed]);
        }
    }
    // The flag is still set here, so an update started by one of these writes cannot refill the
    // rows from lists of which only some are stored yet.
    settings.writeProperty(SettingId::DR_SLAVE_ENABLED, Property(checked), t, 0);
    settings.writeProperty(SettingId::DR_SLAVE_ADDRESSES, Property(addresses), t, 0);
    settings.writeProperty(SettingId::DR_SLAVE_RESOLVED_NAMES, Property(names), t, 0);
}

void IpBoxWidget::onMessage(const UINT message, const WPARAM wparam, const LPARAM lparam) {
    if (message == WM_COMMAND) {
        // The in-place editor of an address: 3ds Max must not take the typed keys as shortcuts.
        if (HIWORD(wparam) == EN_SETFOCUS) {
            mEditing = true;
            GetCOREInterface()->DisableAccelerators();
        } else if (HIWORD(wparam) == EN_KILLFOCUS) {
            mEditing = false;
            GetCOREInterface()->EnableAccelerators();
        }
        return;
    }
    if (message != WM_NOTIFY) {
        return;
    }
    const auto* const header = reinterpret_cast<const NMHDR*>(lparam);
    if (header->hwndFrom != mList.window().hwnd()) {
        return;
    }
    if (header->code == LVN_ENDLABELEDITW) {
        // The text is taken before the flag is cleared, so the commit that follows finds the new
        // address in its row.
        mList.takeEditedText(*reinterpret_cast<const NMLVDISPINFOW*>(lparam));
        mEditing = false;
    } else if (header->code == LVN_KEYDOWN) {
        if (reinterpret_cast<const NMLVKEYDOWN*>(lparam)->wVKey == DELETE_KEY) {
            const Stack<i32> selected = mList.selectedRows();
            // Deletes from the highest index down, as each deletion shifts the rows below it: with
            // rows 1 and 3 selected, removing 1 first would turn 3 into 2.
            for (i32 i = selected.size() - 1; i >= 0; --i) {
                mList.deleteRow(selected[i]);
            }
        }
    } else if (header->code == LVN_COLUMNCLICK) {
        sortBy(reinterpret_cast<const NMLISTVIEW*>(lparam)->iSubItem);
    }
}

void IpBoxWidget::sortBy(const i32 column) {
    struct Row {
        String address;
        String name;
        bool checked;
    };
    std::vector<Row> rows;
    for (i32 i = 0; i < mList.rowCount(); ++i) {
        rows.push_back({mList.text(i, ADDRESS_COLUMN), mList.text(i, NAME_COLUMN), mList.isChecked(i)});
    }
    // The stable sort keeps rows with equal keys in their present order, so sorting by address and
    // then by name leaves equal names ordered by address.
    std::stable_sort(rows.begin(), rows.end(), [column](const Row& a, const Row& b) {
        return column == NAME_COLUMN ? a.name.toLower() < b.name.toLower() : slaveAddressLess(a.address, b.address);
    });
    const FlagScope editing(mEditing);
    for (i32 i = 0; i < i32(rows.size()); ++i) {
        mList.setText(i, ADDRESS_COLUMN, rows[size_t(i)].address);
        mList.setText(i, NAME_COLUMN, rows[size_t(i)].name);
        mList.setChecked(i, rows[size_t(i)].checked);
    }
}

} // namespace Tulmar::Vantor
