#include "tulmar/win/ListBoxWrapper.h"

namespace Tulmar::WinApi {

bool ListBoxWrapper::isMultipleSelection() const {
    return GetWindowLongPtrW(mWindow.hwnd(), GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

i32 ListBoxWrapper::count() const {
    const LRESULT count = mWindow.send(LB_GETCOUNT);
    return count == LB_ERR ? 0 : i32(count);
}

void ListBoxWrapper::unselectAll() {
    // The two selection modes answer different messages: LB_SETSEL only works with multiple selection,
    // LB_SETCURSEL only with single selection.
    if (isMultipleSelection()) {
        mWindow.send(LB_SETSEL, FALSE, -1);
    } else {
        mWindow.send(LB_SETCURSEL, WPARAM(-1));
    }
}

Stack<i32> ListBoxWrapper::selectedIndices() const {
    Stack<i32> indices;
    if (!mWindow.exists()) {
        return indices; // a missing window would answer 0, which reads as "item 0"
    }
    if (!isMultipleSelection()) {
        const LRESULT current = mWindow.send(LB_GETCURSEL);
        if (current != LB_ERR) {
            indices.push(i32(current));
        }
        return indices;
    }
    const LRESULT count = mWindow.send(LB_GETSELCOUNT);
    if (count <= 0) {
        return indices;
    }
    indices.resize(i32(count));
    const LRESULT written = mWindow.send(LB_GETSELITEMS, WPARAM(count), LPARAM(indices.data()));
    indices.resize(written < 0 ? 0 : i32(written));
    return indices;
}

} // namespace Tulmar::WinApi
