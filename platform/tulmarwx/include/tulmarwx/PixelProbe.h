#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"

#include <wx/frame.h>

class wxStaticText;

namespace Tulmar::Wx {

/// The values under the pointer: the stored colour, the displayed colour, the alpha and the image position.
struct ProbedPixel {
    Rgb probe;
    Rgb display;
    f32 alpha = 0.f;
    Pixel position;
};

/// A floating read-out over its parent. `probeAt` asks the function for the pixel under a screen position and shows
/// it; a probed colour or alpha that holds NaN shows the NaN message instead of the numbers.
class PixelProbe : public wxFrame {
public:
    using ProbeFunction = Function<Optional<ProbedPixel>(const wxPoint& screenPosition)>;

    PixelProbe(wxWindow* parent, ProbeFunction probe, const String& nanMessage);

    /// Updates the read-out; answers what was probed (none off the image, which shows an empty read-out).
    Optional<ProbedPixel> probeAt(const wxPoint& screenPosition);
    String text() const;

private:
    ProbeFunction mProbe;
    String mNanMessage;
    wxStaticText* mText;
};

} // namespace Tulmar::Wx
