#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

class wxWindow;

namespace Tulmar {

/// The border-drawing state of a widget that draws its own border.
class DivoBorder {
public:
    enum Flags : u32 {
        /// The widget is enabled: the border is drawn in the active colour.
        BORDER_ENABLED = 4,
        /// The border leaves the smaller inner margin (2 pixels instead of 4).
        BORDER_SMALL_MARGIN = 8,
    };

    explicit DivoBorder(u32 flags)
        : mBorderFlags(flags) {}
    virtual ~DivoBorder() = default;

    u32 borderFlags() const { return mBorderFlags; }
    void setBorderFlag(u32 flag, bool on) { mBorderFlags = on ? mBorderFlags | flag : mBorderFlags & ~flag; }
    /// The margin between the border and the content, in pixels.
    i32 innerMargin() const { return (mBorderFlags & BORDER_SMALL_MARGIN) ? 2 : 4; }

private:
    u32 mBorderFlags;
};

} // namespace Tulmar

namespace Tulmar::Wx {

/// The tooltip of one window, as wx shows it.
class Tooltip {
public:
    Tooltip(wxWindow* window, const String& text);
    void setText(const String& text);
    const String& text() const { return mText; }

private:
    wxWindow* mWindow;
    String mText;
};

/// A widget that takes a tooltip text directly.
class TooltipWindow {
public:
    virtual ~TooltipWindow() = default;
    void setTooltip(const String& text);

protected:
    explicit TooltipWindow(wxWindow* self)
        : mSelf(self) {}

private:
    wxWindow* mSelf;
};

} // namespace Tulmar::Wx
