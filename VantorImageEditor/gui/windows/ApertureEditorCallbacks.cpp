/*
 * Passes each aperture the editor saves on to the settings store.
 */
#include "gui/windows/ApertureEditorCallbacks.h"

#include "base/core/Settings.h"

namespace Tulmar::Vantor::Wx {

void ApertureEditorCallbacks::saveAperture(const ApertureParams& params) {
    LensEffectsParams::saveApertureToSettings(params, mSettings);
}

} // namespace Tulmar::Vantor::Wx
