#pragma once

#include "tulmar/core/Types.h"
#include "tulmar/math/Rgb.h"

#include <array>

class wxWindow;

namespace Tulmar::Wx {

/// The colours of a skin: eight RGB entries. Entry 0 is the text colour and entry 2 the background; the others are
/// for the widgets' own drawing (borders, highlights, pressed states).
struct GuiSkin {
    std::array<Rgb, 8> colors{};

    const Rgb& operator[](const i32 index) const { return colors[size_t(index)]; }
    friend bool operator==(const GuiSkin& a, const GuiSkin& b) = default;
};

/// A window that colours itself from a skin.
class ISkinnable {
public:
    virtual ~ISkinnable() = default;
    virtual void applySkin(const GuiSkin& skin) = 0;
};

/// Gives `window` and its children the skin: a skinnable window applies it itself, any other window takes entry 2
/// as background and entry 0 as foreground. Scroll bars and pixel probes keep their own colours, and so do their
/// children; top-level children (dialogs, floating windows) are not descended into.
void applySkinRecursive(wxWindow* window, const GuiSkin& skin);

} // namespace Tulmar::Wx
