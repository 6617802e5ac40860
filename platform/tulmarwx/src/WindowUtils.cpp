#include "tulmarwx/WindowUtils.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace Tulmar::Wx {

namespace {

wxWindow* findIn(wxWindow* root, const wxWindow* wanted) {
    if (root == wanted) {
        return root;
    }
    for (wxWindow* child : root->GetChildren()) {
        if (wxWindow* found = findIn(child, wanted)) {
            return found;
        }
    }
    return nullptr;
}

struct Owners {
    std::mutex mutex;
    std::map<HWND, HWND> ownerOf;
};

Owners& owners() {
    static Owners instance;
    return instance;
}

wxWindow* deepestAt(wxWindow* window, const wxPoint& screenPosition) {
    if (!window->IsShown() || !window->GetScreenRect().Contains(screenPosition)) {
        return nullptr;
    }
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) {
            continue;
        }
        if (wxWindow* found = deepestAt(child, screenPosition)) {
            return found;
        }
    }
    return window;
}

} // namespace

HWND getWindowNativeHandle(const wxWindow* window) {
    return reinterpret_cast<HWND>(const_cast<wxWindow*>(window));
}

wxWindow* findWindowByNativeHandle(const HWND handle) {
    if (!handle) {
        return nullptr;
    }
    const auto* wanted = reinterpret_cast<const wxWindow*>(handle);
    for (wxWindow* top : wxTopLevelWindows) {
        if (wxWindow* found = findIn(top, wanted)) {
            return found;
        }
    }
    return nullptr;
}

void setOwnerFromNativeHandle(const HWND window, const HWND owner) {
    wxWindow* const ownedWindow = findWindowByNativeHandle(window);
    {
        std::lock_guard lock(owners().mutex);
        owners().ownerOf[window] = owner;
    }
    if (ownedWindow) {
        // Forget the record with the window, so that a new window at the same address starts without an owner.
        ownedWindow->Bind(wxEVT_DESTROY, [window, ownedWindow](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == ownedWindow) {
                std::lock_guard lock(owners().mutex);
                owners().ownerOf.erase(window);
            }
            event.Skip();
        });
    }
}

HWND getOwnerNativeHandle(const HWND window) {
    if (!findWindowByNativeHandle(window)) {
        return nullptr;
    }
    std::lock_guard lock(owners().mutex);
    const auto found = owners().ownerOf.find(window);
    return found == owners().ownerOf.end() ? nullptr : found->second;
}

void smartPositionWindow(wxWindow* window, const wxPoint& position) {
    if (!window) {
        return;
    }
    const wxSize size = window->GetSize();
    int displayIndex = wxDisplay::GetFromPoint(position + wxPoint(size.x / 2, size.y / 2));
    if (displayIndex == wxNOT_FOUND) {
        displayIndex = wxDisplay::GetFromPoint(position);
    }
    const wxRect area = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : unsigned(displayIndex)).GetClientArea();
    wxPoint placed = position;
    placed.x = std::max(area.GetLeft(), std::min(placed.x, area.GetRight() + 1 - size.x));
    placed.y = std::max(area.GetTop(), std::min(placed.y, area.GetBottom() + 1 - size.y));
    window->Move(placed);
}

wxWindow* findWindowByPosition(const wxPoint& screenPosition) {
    for (wxWindow* top : wxTopLevelWindows) {
        if (wxWindow* found = deepestAt(top, screenPosition)) {
            return found;
        }
    }
    return nullptr;
}

ScopedWindowFreezer::ScopedWindowFreezer(wxWindow* window)
    : mWindow(window) {
    if (mWindow) {
        mWindow->Freeze();
    }
}

ScopedWindowFreezer::~ScopedWindowFreezer() {
    if (mWindow) {
        mWindow->Thaw();
    }
}

void setVantorIcon(wxWindow*) {}

} // namespace Tulmar::Wx
