/*
 * Shows and hides list rows while painting, whenever the count parameter differs from the cached
 * one; opening and closing the dialog reset the cache, so a new window gets a full pass.
 */
#include "VantorMaxUtils/SelectMtl/SelectDlgProc.h"

namespace Tulmar::Vantor {

SelectDlgProc::SelectDlgProc(std::vector<Row> rows, const ParamID countParam, const int noteControl)
    : mRows(std::move(rows))
    , mCountParam(countParam)
    , mNoteControl(noteControl) {}

void SelectDlgProc::onInitDialog(TimeValue, IParamBlock2*, HWND) {
    mCachedCount = -1;
}

void SelectDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mCachedCount = -1;
}

void SelectDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    const int count = pb->GetInt(mCountParam, t);
    if (count == mCachedCount) {
        return;
    }
    for (int i = 0; i < int(mRows.size()); ++i) {
        const Row& row = mRows[size_t(i)];
        if (row.second == 0) {
            setControlVisible(row.main, false);
            continue;
        }
        // Rows count from 0: a count of 3 shows rows 0 to 2.
        const bool shown = i < count;
        setControlVisible(row.main, shown);
        setControlVisible(row.second, shown);
        setControlVisible(row.third, shown);
    }
    // The note appears from 26 on.
    setControlVisible(mNoteControl, count > SHOWN_ROWS);
    mCachedCount = count;
}

} // namespace Tulmar::Vantor
