#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Curve.h"
#include "tulmar/math/Pixel.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::Vantor {

/// How a float channel (of a volume grid) becomes a colour: the value times `scale` is shaped by `curve` and looks
/// up a gradient of HSV stops (hue in degrees).
struct FloatToColorMapping {
    struct Stop {
        f32 position = 0.f;
        /// Hue (degrees), saturation, value.
        Rgb hsv;
        friend bool operator==(const Stop& a, const Stop& b) = default;
    };
    Stack<Stop> gradient;
    Curve curve;
    f32 scale = 1.f;
};

/// What the dialog tells its owner, in this order.
struct FloatToColorMappingCallbacks {
    /// The user changed the mapping.
    Function<void(const FloatToColorMapping&)> mappingChanged;
    /// The scale the "suggest" button applies.
    Function<f32()> suggestedScale;
    /// The dialog moved; the owner reopens it there.
    Function<void(Pixel)> positionChanged;
    Function<void()> disableAccelerators;
    Function<void()> enableAccelerators;
    /// An optional preview colour of (value, scale); empty when the owner offers none.
    Function<Rgb(f32, f32)> previewColor;
};

class IFloatToColorMappingController : public Polymorphic {
public:
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    /// Shows the open dialog again (brings it to the front).
    virtual void show() = 0;
};

/// The dialog as this build has it: it records each call; `edit` and `move` stand for what a user does.
class RecordedFloatToColorMappingDialog final : public IFloatToColorMappingController {
public:
    RecordedFloatToColorMappingDialog(String title, FloatToColorMapping current, FloatToColorMapping defaults,
                                      FloatToColorMappingCallbacks callbacks, Optional<Pixel> position);

    bool isOpen() const override { return mOpen; }
    void close() override;
    void show() override;

    const String& title() const { return mTitle; }
    const FloatToColorMapping& mapping() const { return mCurrent; }
    const Optional<Pixel>& position() const { return mPosition; }
    const FloatToColorMapping& defaults() const { return mDefaults; }
    /// What the owner handed in, for a test to call as the dialog would.
    const FloatToColorMappingCallbacks& callbacks() const { return mCallbacks; }
    /// The user edits the mapping (nothing once closed); "reset" is an edit back to the defaults.
    void edit(const FloatToColorMapping& mapping);
    void resetToDefaults() { edit(mDefaults); }
    /// The user moves the dialog.
    void move(Pixel position);
    /// The dialog gains or loses the keyboard: while it has it the host's shortcuts are off.
    void setFocused(bool focused);

private:
    String mTitle;
    FloatToColorMapping mCurrent;
    FloatToColorMapping mDefaults;
    FloatToColorMappingCallbacks mCallbacks;
    Optional<Pixel> mPosition;
    bool mOpen = true;
    bool mFocused = false;
};

AutoPtr<IFloatToColorMappingController> openFloatToColorMappingDialog(WindowHandle parent, const String& title,
                                                                      const FloatToColorMapping& current,
                                                                      const FloatToColorMapping& defaults,
                                                                      FloatToColorMappingCallbacks callbacks,
                                                                      Optional<Pixel> position);

} // namespace Tulmar::Vantor
