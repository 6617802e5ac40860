#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include <wx/panel.h>
#include <wx/stattext.h>

namespace Tulmar::Wx {

/// A label.
class StaticText : public wxStaticText {
public:
    StaticText(wxWindow* parent, wxWindowID id, const String& text);
    String text() const;

    /// Breaks the lines at `width` pixels, between words where it can; a word wider than a line (a long element
    /// name, a path) is broken where it reaches the edge, so no text is cut off.
    void Wrap(i32 width);
};

/// A horizontal line, drawn over a share of its width: the share shows progress (1 draws the whole line).
class StaticLine : public wxPanel {
public:
    explicit StaticLine(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// `scale` clamped to 0..1; NaN counts as 0. Repaints.
    void setLengthScale(f32 scale);
    f32 lengthScale() const { return mScale; }

private:
    f32 mScale = 1.f;
};

} // namespace Tulmar::Wx
