/*
 * Implements the curve dialog controller as an object that keeps its state in memory and logs
 * calls to UiRecorder. openCurveDialog() logs the request, then returns the controller to the
 * caller, who owns it.
 */
#include "vantor/scene/CurveDialog.h"

#include "vantor/scene/UiRecorder.h"

namespace Tulmar::Vantor {

RecordedCurveDialog::RecordedCurveDialog(String title, const ColorCurve& curve,
                                         SharedPtr<Wx::ICurvePanelCallbacks> callbacks)
    : mTitle(std::move(title))
    , mCurve(curve)
    , mCallbacks(std::move(callbacks)) {}

RecordedCurveDialog::~RecordedCurveDialog() {
    UiRecorder::instance().record(u"curveDialog.destroy");
}

// Closing only clears the shown flag. The object lives on until its owner releases it, which the
// destructor logs as a separate entry.
void RecordedCurveDialog::close() {
    mShown = false;
    UiRecorder::instance().record(u"curveDialog.close");
}

void RecordedCurveDialog::setColorCurve(const ColorCurve& curve) {
    mCurve = curve;
    UiRecorder::instance().record(u"curveDialog.setColorCurve");
}

void RecordedCurveDialog::setInputAvailable(const bool available) {
    mInputAvailable = available;
    UiRecorder::instance().record(String(u"curveDialog.setInputAvailable ") + (available ? u"1" : u"0"));
}

void RecordedCurveDialog::refresh() {
    UiRecorder::instance().record(u"curveDialog.refresh");
}

AutoPtr<ICurveController> openCurveDialog(const String& title, const ColorCurve& curve, const WindowHandle parent,
                                          SharedPtr<Wx::ICurvePanelCallbacks> callbacks) {
    // Only whether a parent was given is logged, not the handle itself, so the entry does not vary
    // with handle values.
    UiRecorder::instance().record(String(u"openCurveDialog ") + title.quoted() + (parent ? u" parent" : u""));
    return AutoPtr<ICurveController>(new RecordedCurveDialog(title, curve, std::move(callbacks)));
}

} // namespace Tulmar::Vantor
