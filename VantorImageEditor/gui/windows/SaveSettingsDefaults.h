#pragma once

#include "tulmarwx/ImageSaveSettingsDialog.h"

#include <utility>
#include <vector>

namespace Tulmar::Vantor::Wx {

/// What the user last chose in the image save dialog, per format, for as long as the program runs.
class SimpleSaveSettingsDefaultsProvider : public Tulmar::Wx::ImageSaveSettingsDialog::IDefaultsProvider {
public:
    Optional<ImageSaveSettings> getDefaults(ImageFormat format) override;
    void setDefaults(ImageFormat format, const ImageSaveSettings& settings) override;

private:
    /// Sorted by format.
    std::vector<std::pair<ImageFormat, ImageSaveSettings>> mDefaults;
};

} // namespace Tulmar::Vantor::Wx
