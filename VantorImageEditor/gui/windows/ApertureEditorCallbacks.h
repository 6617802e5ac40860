#pragma once

#include "vantor/scene/ApertureDialog.h"

namespace Tulmar::Vantor {
class Settings;
}

namespace Tulmar::Vantor::Wx {

/// Writes every aperture the aperture editor produces into the editor's settings store, whose callbacks then
/// restart bloom and glare. The store outlives the editor.
class ApertureEditorCallbacks : public IApertureDialogCallbacks {
public:
    explicit ApertureEditorCallbacks(Settings& settings)
        : mSettings(settings) {}

    void saveAperture(const ApertureParams& params) override;
    Optional<ApertureParams> getResetAperture() const override { return {}; }
    void onDialogClosed() override {}

private:
    Settings& mSettings;
};

} // namespace Tulmar::Vantor::Wx
