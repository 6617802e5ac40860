#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include <vector>

namespace Tulmar::Vantor {

/// The procedure of list rollouts whose visible rows follow a count parameter: the first `count`
/// rows are shown, the others hidden, and a note is shown while the count exceeds the rows there
/// are room for.
class SelectDlgProc : public DlgProcBase {
public:
    /// One row's controls; a row whose second control is 0 is never shown.
    struct Row {
        int main;
        int second;
        int third;
    };

    SelectDlgProc(std::vector<Row> rows, ParamID countParam, int noteControl);

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;

private:
    /// Above this count the note shows.
    static constexpr int SHOWN_ROWS = 25;

    std::vector<Row> mRows;
    ParamID mCountParam;
    int mNoteControl;
    /// The count the rows show; -1 forces a full pass.
    int mCachedCount = -1;
};

} // namespace Tulmar::Vantor
