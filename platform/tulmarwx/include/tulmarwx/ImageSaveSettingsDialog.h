#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/io/ImageIo.h"

#include <windows.h>

namespace Tulmar::Wx {

/// Asks how an image is to be saved: the JPEG quality, or whether PNG and EXR files are compressed.
class ImageSaveSettingsDialog {
public:
    /// Remembers the settings last chosen for each format.
    class IDefaultsProvider {
    public:
        virtual ~IDefaultsProvider() = default;
        virtual Optional<ImageSaveSettings> getDefaults(ImageFormat format) = 0;
        virtual void setDefaults(ImageFormat format, const ImageSaveSettings& settings) = 0;
    };

    /// Starts from the provider's defaults for the format (the library's defaults without them). On OK the chosen
    /// settings become the provider's defaults and are answered; a cancelled dialog answers none and changes nothing.
    /// A scripted answer: `DialogAnswer::button(wxID_OK)` accepts the defaults as shown, `cancel` cancels; the
    /// record's title is the format's short name.
    static Optional<ImageSaveSettings> requestSettingsFromUser(HWND owner, ImageFormat format,
                                                               IDefaultsProvider& defaults);
};

} // namespace Tulmar::Wx
