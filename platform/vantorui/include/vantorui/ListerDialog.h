#pragma once

#include "vantorui/Lister.h"

#include <mutex>
#include <windows.h>

namespace Tulmar::Vantor {

/// The open lister dialog. It shows the model's rows as the model hands them over and records the row changes the
/// rows report; a test reads and edits the rows where the user would. One dialog is open at a time.
class ListerDialog : public EnableSharedFromThis<ListerDialog>, public Noncopyable {
public:
    /// The open dialog, or null.
    static SharedPtr<ListerDialog> getOpen();

    HWND getParent() const { return mParent; }
    i32 getTab() const { return mTab; }
    Stack<SharedPtr<ILightListerNode>> getLightRows() const;
    Stack<SharedPtr<IScatterListerNode>> getScatterRows() const;
    /// The changes rows reported, with the row number each row had then.
    Stack<std::pair<i32, RowChange>> getRowChanges() const;
    /// Closes the dialog: the model's callbacks stop reaching it and the model is released.
    void close();

private:
    friend void launchListerDialog(SharedPtr<ILister> lister, HWND parent, i32 tab);
    ListerDialog(SharedPtr<ILister> lister, HWND parent, i32 tab);
    void open();
    template <typename T> void connect(INodeLister<T>& lister, Stack<SharedPtr<T>> ListerDialog::*rows);
    template <typename T> void addRows(Stack<SharedPtr<T>>& to, const Stack<SharedPtr<T>>& rows);
    template <typename T> void removeRows(Stack<SharedPtr<T>>& from, const Stack<SharedPtr<T>>& rows);

    mutable std::mutex mMutex;
    SharedPtr<ILister> mLister;
    HWND mParent;
    i32 mTab;
    Stack<SharedPtr<ILightListerNode>> mLightRows;
    Stack<SharedPtr<IScatterListerNode>> mScatterRows;
    Stack<std::pair<i32, RowChange>> mRowChanges;
};

/// Opens the lister dialog over `lister` on tab `tab` (0 lights, 1 scatters), closing one that is open, and lists
/// the scene's rows. It returns at once; the dialog stays open until closed.
void launchListerDialog(SharedPtr<ILister> lister, HWND parent, i32 tab);

} // namespace Tulmar::Vantor
