/*
 * Drives a combo box through window messages sent to mWindow. The selection readers build on
 * selectedIndex, which has no value when the window is missing or nothing is selected.
 */
#include "tulmar/win/ComboBoxWrapper.h"

#include <string>

namespace Tulmar::WinApi {

void ComboBoxWrapper::reset() {
    mWindow.send(CB_RESETCONTENT);
}

i32 ComboBoxWrapper::add(const String& text, const i64 data) {
    if (!mWindow.exists()) {
        return -1;
    }
    const LRESULT index = mWindow.send(CB_ADDSTRING, 0, LPARAM(text.toWide().c_str()));
    if (index < 0) {
        return -1;
    }
    // The data goes in by a second message, addressed by the index CB_ADDSTRING answered, since a
    // sorted box need not put the item last.
    mWindow.send(CB_SETITEMDATA, WPARAM(index), LPARAM(data));
    return i32(index);
}

i32 ComboBoxWrapper::count() const {
    const LRESULT count = mWindow.send(CB_GETCOUNT);
    return count < 0 ? 0 : i32(count);
}

bool ComboBoxWrapper::select(const i32 index) {
    const LRESULT result = mWindow.send(CB_SETCURSEL, WPARAM(index));
    // Clearing the selection with -1 makes CB_SETCURSEL answer CB_ERR though nothing failed, so -1
    // counts as success.
    return index == -1 || result == index;
}

Optional<i32> ComboBoxWrapper::selectedIndex() const {
    if (!mWindow.exists()) {
        return NONE; // a missing window would answer 0, which reads as "item 0"
    }
    const LRESULT index = mWindow.send(CB_GETCURSEL);
    return index < 0 ? NONE : Optional<i32>(i32(index));
}

Optional<i64> ComboBoxWrapper::selectedData() const {
    const Optional<i32> index = selectedIndex();
    if (!index) {
        return NONE;
    }
    return i64(mWindow.send(CB_GETITEMDATA, WPARAM(*index)));
}

Optional<String> ComboBoxWrapper::selectedText() const {
    const Optional<i32> index = selectedIndex();
    return index ? text(*index) : NONE;
}

Optional<String> ComboBoxWrapper::text(const i32 index) const {
    const LRESULT length = mWindow.send(CB_GETLBTEXTLEN, WPARAM(index));
    if (length < 0) {
        return NONE;
    }
    // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, hence the extra element;
    // the resize below drops it again.
    std::wstring buffer(size_t(length) + 1, L'\0');
    const LRESULT copied = mWindow.send(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer.data()));
    buffer.resize(copied < 0 ? 0 : size_t(copied));
    return String(buffer);
}

} // namespace Tulmar::WinApi
