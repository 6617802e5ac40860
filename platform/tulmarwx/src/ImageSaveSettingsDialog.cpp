#include "tulmarwx/ImageSaveSettingsDialog.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace Tulmar::Wx {

namespace {

constexpr i32 DEFAULT_JPEG_QUALITY = 95;

/// Shows the real dialog; answers the settings on OK.
Optional<ImageSaveSettings> runDialog(const HWND owner, const ImageFormat format, ImageSaveSettings settings) {
    wxDialog dialog(findWindowByNativeHandle(owner), wxID_ANY, "Save settings");
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxSpinCtrl* quality = nullptr;
    wxCheckBox* compress = nullptr;
    if (format == ImageFormat::JPG) {
        const i32 shown = settings.quality >= 1 && settings.quality <= 100 ? settings.quality : DEFAULT_JPEG_QUALITY;
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(&dialog, wxID_ANY, "Quality:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        quality = new wxSpinCtrl(&dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                 100, shown);
        row->Add(quality, 1);
        column->Add(row, 0, wxEXPAND | wxALL, 10);
    } else {
        compress = new wxCheckBox(&dialog, wxID_ANY, "Compress");
        compress->SetValue(settings.compress);
        column->Add(compress, 0, wxALL, 10);
    }
    column->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    dialog.SetSizerAndFit(column);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    if (quality) {
        settings.quality = quality->GetValue();
    }
    if (compress) {
        settings.compress = compress->GetValue();
    }
    return settings;
}

} // namespace

Optional<ImageSaveSettings> ImageSaveSettingsDialog::requestSettingsFromUser(const HWND owner, const ImageFormat format,
                                                                             IDefaultsProvider& defaults) {
    const ImageSaveSettings initial = defaults.getDefaults(format).value_or(ImageSaveSettings{});
    DialogRecord record;
    record.kind = DialogKind::IMAGE_SAVE_SETTINGS;
    record.title = imageFormatName(format);
    Optional<ImageSaveSettings> chosen;
    if (Optional<DialogAnswer> answer = Detail::takeScriptedAnswer(std::move(record))) {
        if (answer->kind() == DialogAnswer::Kind::BUTTON_ID && answer->id() == wxID_OK) {
            chosen = initial;
        } else if (answer->kind() != DialogAnswer::Kind::CANCEL) {
            Detail::throwAnswerMismatch(DialogKind::IMAGE_SAVE_SETTINGS, answer->kind());
        }
    } else {
        chosen = runDialog(owner, format, initial);
    }
    if (chosen) {
        defaults.setDefaults(format, *chosen);
    }
    return chosen;
}

} // namespace Tulmar::Wx
