#pragma once

#include <wx/dialog.h>

class wxGauge;

namespace Tulmar::Wx {
class AutoSizedButton;
class StaticText;
} // namespace Tulmar::Wx

namespace Tulmar::Vantor::Wx {

/// The editor's denoising progress: a text over a gauge (0 to 100) and a Cancel button. Made hidden with the main
/// frame and reused for every job.
class ProgressDialog : public wxDialog {
public:
    explicit ProgressDialog(wxWindow* parent);
    ~ProgressDialog() override;

    Tulmar::Wx::StaticText* text() const { return mText; }
    wxGauge* gauge() const { return mGauge; }
    Tulmar::Wx::AutoSizedButton* cancelButton() const { return mCancelButton; }

private:
    Tulmar::Wx::StaticText* mText;
    wxGauge* mGauge;
    Tulmar::Wx::AutoSizedButton* mCancelButton;
};

} // namespace Tulmar::Vantor::Wx
