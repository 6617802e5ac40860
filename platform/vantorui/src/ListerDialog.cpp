/*
 * Connects a lister model to the open dialog and keeps the rows and the changes they report. The
 * launch closes the earlier dialog, stores the new one as the open one, installs the callbacks and
 * only then refreshes the model, so that rows handed over by the refresh reach the dialog. From
 * there the model pushes rows in and out, and the rows report changes through listeners. One mutex
 * guards the open dialog and another, per dialog, its lists; calls into rows and the model run
 * with neither held.
 */
#include "vantorui/ListerDialog.h"

namespace Tulmar::Vantor {

namespace {

struct OpenDialog {
    std::mutex mutex;
    SharedPtr<ListerDialog> dialog;
};

OpenDialog& openDialog() {
    static OpenDialog instance;
    return instance;
}

template <typename T> void renumber(const Stack<SharedPtr<T>>& rows) {
    for (i32 i = 0; i < rows.size(); ++i) {
        rows[i]->setRowNumber(i);
    }
}

} // namespace

ListerDialog::ListerDialog(SharedPtr<ILister> lister, HWND parent, i32 tab)
    : mLister(std::move(lister))
    , mParent(parent)
    , mTab(tab) {}

SharedPtr<ListerDialog> ListerDialog::getOpen() {
    std::lock_guard lock(openDialog().mutex);
    return openDialog().dialog;
}

Stack<SharedPtr<ILightListerNode>> ListerDialog::getLightRows() const {
    std::lock_guard lock(mMutex);
    return mLightRows;
}

Stack<SharedPtr<IScatterListerNode>> ListerDialog::getScatterRows() const {
    std::lock_guard lock(mMutex);
    return mScatterRows;
}

Stack<std::pair<i32, RowChange>> ListerDialog::getRowChanges() const {
    std::lock_guard lock(mMutex);
    return mRowChanges;
}

void ListerDialog::open() {
    connect(*mLister->getLightLister(), &ListerDialog::mLightRows);
    connect(*mLister->getScatterLister(), &ListerDialog::mScatterRows);
    mLister->refresh();
}

// `rows` points to the member list that this tab fills, so one body serves lights and scatters.
// The weak pointer keeps the model's callbacks from owning the dialog, which itself owns the
// model. It works only once a shared pointer holds the dialog, so this cannot run in the
// constructor.
template <typename T> void ListerDialog::connect(INodeLister<T>& lister, Stack<SharedPtr<T>> ListerDialog::*rows) {
    const WeakPtr<ListerDialog> self = weakFromThis();
    lister.setRowsAddedCallback([self, rows](const Stack<SharedPtr<T>>& added) {
        if (const SharedPtr<ListerDialog> dialog = self.lock()) {
            dialog->addRows(dialog.get()->*rows, added);
        }
    });
    lister.setRowsRemovedCallback([self, rows](const Stack<SharedPtr<T>>& removed) {
        if (const SharedPtr<ListerDialog> dialog = self.lock()) {
            dialog->removeRows(dialog.get()->*rows, removed);
        }
    });
}

template <typename T> void ListerDialog::addRows(Stack<SharedPtr<T>>& to, const Stack<SharedPtr<T>>& rows) {
    const WeakPtr<ListerDialog> self = weakFromThis();
    for (const SharedPtr<T>& row : rows) {
        // The row keeps its listener, so the listener must not keep the row or the dialog alive.
        row->setRowChangedListener([self, weakRow = WeakPtr<T>(row)](const RowChange& change) {
            const SharedPtr<ListerDialog> dialog = self.lock();
            const SharedPtr<T> changed = weakRow.lock();
            if (dialog && changed) {
                // Read before the lock, so that no code of the row runs while the mutex is held.
                const i32 rowNumber = changed->getRowNumber();
                std::lock_guard lock(dialog->mMutex);
                dialog->mRowChanges.push({rowNumber, change});
            }
        });
    }
    Stack<SharedPtr<T>> shown;
    {
        std::lock_guard lock(mMutex);
        for (const SharedPtr<T>& row : rows) {
            to.push(row);
        }
        // The whole list is renumbered, not just the new rows: with two rows shown, adding three
        // gives the numbers 0 to 4.
        shown = to;
    }
    // The rows are called outside the lock: a row may report a change at once.
    renumber(shown);
}

// Matches by object identity and drops one entry per given row; a row that isn't listed is passed
// over. Taking B from A, B, C leaves A as row 0 and C as row 1.
template <typename T> void ListerDialog::removeRows(Stack<SharedPtr<T>>& from, const Stack<SharedPtr<T>>& rows) {
    Stack<SharedPtr<T>> shown;
    {
        std::lock_guard lock(mMutex);
        for (const SharedPtr<T>& row : rows) {
            for (i32 i = 0; i < from.size(); ++i) {
                if (from[i].get() == row.get()) {
                    from.removeAt(i);
                    break;
                }
            }
        }
        shown = from;
    }
    for (const SharedPtr<T>& row : rows) {
        row->setRowChangedListener({});
    }
    renumber(shown);
}

// The recorded row changes stay readable after closing. The caller must hold a shared pointer to
// the dialog, since the reset below may release the last other one.
void ListerDialog::close() {
    {
        std::lock_guard lock(openDialog().mutex);
        // A dialog that was already replaced must not clear the entry of its successor.
        if (openDialog().dialog.get() == this) {
            openDialog().dialog.reset();
        }
    }
    SharedPtr<ILister> lister;
    Stack<SharedPtr<ILightListerNode>> lightRows;
    Stack<SharedPtr<IScatterListerNode>> scatterRows;
    {
        std::lock_guard lock(mMutex);
        lister = std::move(mLister);
        std::swap(lightRows, mLightRows);
        std::swap(scatterRows, mScatterRows);
    }
    for (const SharedPtr<ILightListerNode>& row : lightRows) {
        row->setRowChangedListener({});
    }
    for (const SharedPtr<IScatterListerNode>& row : scatterRows) {
        row->setRowChangedListener({});
    }
    if (lister) {
        lister->getLightLister()->setRowsAddedCallback({});
        lister->getLightLister()->setRowsRemovedCallback({});
        lister->getScatterLister()->setRowsAddedCallback({});
        lister->getScatterLister()->setRowsRemovedCallback({});
    }
}

void launchListerDialog(SharedPtr<ILister> lister, HWND parent, i32 tab) {
    if (!lister) {
        return;
    }
    // `getOpen` has released the open-dialog mutex by now; `close` locks the same one, and it is
    // not recursive.
    if (const SharedPtr<ListerDialog> previous = ListerDialog::getOpen()) {
        previous->close();
    }
    const SharedPtr<ListerDialog> dialog(new ListerDialog(std::move(lister), parent, tab));
    {
        std::lock_guard lock(openDialog().mutex);
        openDialog().dialog = dialog;
    }
    dialog->open();
}

} // namespace Tulmar::Vantor
