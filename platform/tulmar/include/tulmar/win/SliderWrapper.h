#pragma once

#include "tulmar/win/WindowHandle.h"

namespace Tulmar::WinApi {

/// A trackbar. Setting the position does not notify the parent; only the user's moves do (WM_HSCROLL).
class SliderWrapper {
public:
    SliderWrapper() = default;
    explicit SliderWrapper(WindowHandle trackbar)
        : mWindow(trackbar) {}
    static SliderWrapper fromChild(WindowHandle dialog, i32 id) { return SliderWrapper(dialog.child(id)); }

    WindowHandle window() const { return mWindow; }
    /// The position is clamped into the new range.
    void setRange(i32 minimum, i32 maximum);
    /// A tick mark every `frequency` positions.
    void setTics(i32 frequency);
    /// Clamped into the range.
    void setPosition(i32 position);
    i32 getPosition() const;

private:
    WindowHandle mWindow;
};

} // namespace Tulmar::WinApi
