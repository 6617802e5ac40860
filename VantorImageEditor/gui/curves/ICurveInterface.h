#pragma once

#include "gui/curves/CurveSet.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"

#include <windows.h>

class wxWindow;

namespace Tulmar::Vantor {

/// What the curves editor asks of the program whose curves it edits. Shared by the editor window and its curve
/// display; called on the GUI thread only.
class ICurveInterface : public Object {
public:
    /// Whether points can be picked from the program's image.
    virtual bool isPickAvailable() = 0;
    /// How often the display fetches the histogram again, in milliseconds; 0 for never.
    virtual i32 getRefreshInterval() = 0;
    /// `binCount` bins over `range` of the channel's input values (channel as in `CurveChannel`).
    virtual Stack<u64> getHistogram(const Vector2& range, i32 channel, i32 binCount) = 0;
    /// The RGBA colour of an image pixel, or none when there is no pixel there.
    virtual Optional<Rgb> pickColor(const Pixel& position) = 0;
    /// Where the editor window opens, for a window of this size (screen pixels).
    virtual Pixel getInitialPosition(const Pixel& windowSize) = 0;
    /// The owner of the editor's file dialogs.
    virtual HWND getParentWindowHandle() = 0;
    /// The user changed the listed channels (in the order of the edits, repeats kept) of the four curves.
    virtual void onCurvesChanged(const Curves& curves, const Stack<i32>& channels) = 0;
    /// The editor's windows, and each pop-up list while it is open, announce themselves while they live.
    virtual void registerWindow(wxWindow* window) = 0;
    virtual void unregisterWindow(wxWindow* window) = 0;
};

} // namespace Tulmar::Vantor
