#pragma once

#include "VantorMax/settings/dialogRollouts/Widgets.h"

#include "tulmar/win/ListViewWrapper.h"

namespace Tulmar::Vantor {

/// Whether slave address `a` sorts before `b`: four dotted numbers on both sides compare part by part as numbers,
/// two other entries by their lower-case text, and four dotted numbers come before any other entry. Of two equal
/// addresses neither comes first.
bool slaveAddressLess(const String& a, const String& b);

/// The editable list of distributed-rendering slaves: a row per slave with its address (editable in place), its
/// check box (whether it renders) and its resolved name, kept in step with the three index-aligned lists
/// "dr.slaveAddresses", "dr.slaveResolvedNames" and "dr.slaveEnabled".
class IpBoxWidget final : public IWidget {
public:
    IpBoxWidget(HWND dialog, int listView);

    void setEnabled(bool on) override;
    /// Nothing while an address is edited, so that the widget's own writes do not rebuild the list under the edit.
    void update(MaxSettings& settings, TimeValue t) override;
    void commit(MaxSettings& settings, TimeValue t) override;
    void onMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    WinApi::ListViewWrapper& list() { return mList; }

private:
    /// Rewrites the rows in the order of column `column`, each row's texts and check state together.
    void sortBy(i32 column);

    WinApi::ListViewWrapper mList;
    bool mEditing = false;
};

} // namespace Tulmar::Vantor
