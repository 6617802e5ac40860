/*
 * Implements the mapping dialog controller in memory, logging open, show and close to UiRecorder.
 * User actions come in through edit(), move() and setFocused(), which update the state and then
 * call the matching callback if one is set. Once closed, the dialog sends no more callbacks.
 */
#include "vantor/scene/FloatToColorMapping.h"

#include "vantor/scene/UiRecorder.h"

namespace Tulmar::Vantor {

RecordedFloatToColorMappingDialog::RecordedFloatToColorMappingDialog(String title, FloatToColorMapping current,
                                                                     FloatToColorMapping defaults,
                                                                     FloatToColorMappingCallbacks callbacks,
                                                                     Optional<Pixel> position)
    : mTitle(std::move(title))
    , mCurrent(std::move(current))
    , mDefaults(std::move(defaults))
    , mCallbacks(std::move(callbacks))
    , mPosition(position) {}

void RecordedFloatToColorMappingDialog::close() {
    UiRecorder::instance().record(u"floatToColorMappingDialog.close");
    // Focus has to be dropped while mOpen is still true, because setFocused() ignores a closed
    // dialog. In the other order a focused dialog would close with the accelerators left disabled.
    setFocused(false);
    mOpen = false;
}

void RecordedFloatToColorMappingDialog::setFocused(const bool focused) {
    // Only a real change of focus goes on to the callbacks, so gaining focus twice disables the
    // accelerators once and a single loss enables them again.
    if (!mOpen || focused == mFocused) {
        return;
    }
    mFocused = focused;
    const Function<void()>& notify = focused ? mCallbacks.disableAccelerators : mCallbacks.enableAccelerators;
    if (notify) {
        notify();
    }
}

void RecordedFloatToColorMappingDialog::show() {
    UiRecorder::instance().record(u"floatToColorMappingDialog.show");
}

void RecordedFloatToColorMappingDialog::edit(const FloatToColorMapping& mapping) {
    // An edit arriving after close() is dropped entirely: neither mCurrent nor the callback sees
    // it.
    if (!mOpen) {
        return;
    }
    mCurrent = mapping;
    if (mCallbacks.mappingChanged) {
        mCallbacks.mappingChanged(mCurrent);
    }
}

void RecordedFloatToColorMappingDialog::move(const Pixel position) {
    // The position is remembered even when the dialog is closed; only the notification depends on
    // it being open.
    mPosition = position;
    if (mOpen && mCallbacks.positionChanged) {
        mCallbacks.positionChanged(position);
    }
}

AutoPtr<IFloatToColorMappingController> openFloatToColorMappingDialog(const WindowHandle parent, const String& title,
                                                                      const FloatToColorMapping& current,
                                                                      const FloatToColorMapping& defaults,
                                                                      FloatToColorMappingCallbacks callbacks,
                                                                      const Optional<Pixel> position) {
    UiRecorder::instance().record(String(u"openFloatToColorMappingDialog ") + title.quoted() +
                                  (parent ? u" parent" : u""));
    return AutoPtr<IFloatToColorMappingController>(
        new RecordedFloatToColorMappingDialog(title, current, defaults, std::move(callbacks), position));
}

} // namespace Tulmar::Vantor
