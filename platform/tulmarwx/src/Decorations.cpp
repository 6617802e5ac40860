/*
 * Sets tooltip texts on wx windows; Tooltip also keeps the text it was given, while TooltipWindow
 * only passes it on.
 */
#include "tulmarwx/Decorations.h"

#include "tulmarwx/Convert.h"

#include <wx/window.h>

namespace Tulmar::Wx {

Tooltip::Tooltip(wxWindow* window, const String& text)
    : mWindow(window) {
    setText(text);
}

void Tooltip::setText(const String& text) {
    mText = text;
    mWindow->SetToolTip(toWxString(text));
}

void TooltipWindow::setTooltip(const String& text) {
    mSelf->SetToolTip(toWxString(text));
}

} // namespace Tulmar::Wx
