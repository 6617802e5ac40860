/*
 * Lays out a text above a gauge, with the cancel button to their right, and fits the dialog around
 * them. No handler is attached here and no progress is computed; users of the dialog reach its
 * controls through the accessors.
 */
#include "gui/windows/ProgressDialog.h"

#include "gui/components/AutoSizedButton.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/StaticText.h"

#include <wx/gauge.h>
#include <wx/sizer.h>

namespace Tulmar::Vantor::Wx {

ProgressDialog::ProgressDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Progress", wxDefaultPosition, wxDefaultSize, 0)
    , mText(new Tulmar::Wx::StaticText(this, wxID_ANY, String()))
    , mGauge(new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL))
    , mCancelButton(new Tulmar::Wx::AutoSizedButton(this, u"Cancel", 0, 24)) {
    const i32 border = wxSizerFlags::GetDefaultBorder();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(mText, 1, wxEXPAND, 0);
    column->Add(mGauge, 0, wxEXPAND | wxBOTTOM, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(column, 0, wxEXPAND | wxALL, border);
    row->Add(mCancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Has to precede SetSizerAndFit, which sizes the dialog from its controls' minimum sizes; the
    // text starts empty and asks for little width itself.
    mText->SetMinSize({Tulmar::Wx::scaleByDpi(280), mText->GetMinSize().y});
    // Caps only the gauge's height.
    mGauge->SetMaxSize({mGauge->GetMaxSize().x, border});
    SetSizerAndFit(row);
}

ProgressDialog::~ProgressDialog() = default;

} // namespace Tulmar::Vantor::Wx
