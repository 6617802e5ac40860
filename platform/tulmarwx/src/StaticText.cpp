#include "tulmarwx/StaticText.h"

#include "tulmarwx/Convert.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace Tulmar::Wx {

StaticText::StaticText(wxWindow* parent, const wxWindowID id, const String& text)
    : wxStaticText(parent, id, toWxString(text)) {}

String StaticText::text() const {
    return fromWxString(GetLabel());
}

void StaticText::Wrap(const i32 width) {
    if (width > 0) {
        wxString broken;
        wxString word;
        const auto flushWord = [&] {
            wxString piece;
            for (const wxUniChar c : word) {
                if (!piece.empty() && GetTextExtent(piece + c).x > width) {
                    broken += piece + '\n';
                    piece.clear();
                }
                piece += c;
            }
            broken += piece;
            word.clear();
        };
        for (const wxUniChar c : GetLabel()) {
            if (c == ' ' || c == '\n') {
                flushWord();
                broken += c;
            } else {
                word += c;
            }
        }
        flushWord();
        SetLabel(broken);
    }
    wxStaticText::Wrap(width);
}

StaticLine::StaticLine(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, 2), wxBORDER_NONE) {
    SetMinSize(wxSize(-1, 2));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetForegroundColour()));
        dc.DrawRectangle(0, 0, i32(size.x * mScale), size.y);
    });
}

void StaticLine::setLengthScale(const f32 scale) {
    mScale = scale > 0.f ? std::min(scale, 1.f) : 0.f;
    Refresh();
}

} // namespace Tulmar::Wx
