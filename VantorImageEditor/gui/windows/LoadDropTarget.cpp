/*
 * Refuses a drop of several files or an empty name; a single path is copied into the delayed
 * callback, which runs after the drop handler's arguments are gone.
 */
#include "gui/windows/LoadDropTarget.h"

#include "gui/windows/MainFrame.h"
#include "tulmarwx/Convert.h"

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i64 OPEN_DELAY_MS = 50;

} // namespace

bool LoadDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
    if (names.size() != 1 || names[0].empty()) {
        return false;
    }
    const Io::Path path(Tulmar::Wx::fromWxString(names[0]));
    mOpen.cancel();
    mOpen = [this, path] { mFrame.openDroppedImage(path); };
    mOpen.scheduleDelayed(OPEN_DELAY_MS);
    return true;
}

} // namespace Tulmar::Vantor::Wx
