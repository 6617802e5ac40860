/*
 * Ties the curve window to the settings store and to picking on the image canvas. A changed curve
 * property triggers a reload on the GUI thread, which reads the points and interpolation of each
 * channel and hands the whole set to the display. Hidden windows skip this work and catch up when
 * shown. Picking runs as a sequence of press, drag and release, with mPickAnchor carrying the last
 * mouse position between the calls.
 */
#include "gui/windows/PropertyCurvesEditor.h"

#include "base/core/Settings.h"
#include "gui/components/EditorSkin.h"
#include "gui/curves/CurveEvaluation.h"
#include "gui/windows/ContextProvider.h"
#include "gui/windows/CurvesProperties.h"
#include "gui/windows/IMainFrameContext.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmarwx/Buttons.h"

#include <wx/event.h>

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

Curves defaultCurves() {
    return {Curve(), Curve(), Curve(), Curve()};
}

} // namespace

PropertyCurvesEditor::PropertyCurvesEditor(IMainFrameContext& frame, Settings& settings)
    : PassToMainThreadMixin<VieCurveEditor>(frame.parentWindow(), u"Curves Editor", editorSkin(), defaultCurves(),
                                            SharedPtr<ICurveInterface>(makeShared<ContextProvider>(frame, settings)))
    , mSettings(settings) {
    // One wrapped callback serves every curve property. It ignores which property changed, because
    // the reload reads all channels anyway.
    const PropertyCallback reload =
        passToMainThread(PropertyCallback([this](i32, const Property&) { reloadCurvesAndHistogram(); }));
    for (const CurveChannelProperties& channel : CURVE_CHANNEL_PROPERTIES) {
        addCallback(CallbackLifetime(mSettings.addCallback(channel.pointsId, reload)));
        addCallback(CallbackLifetime(mSettings.addCallback(channel.interpolationId, reload)));
    }
    // Reloads are skipped while the window is hidden, so showing it must fetch whatever changed
    // meanwhile. The event also arrives on hiding, where the IsShown test ends the reload early.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        reloadCurvesAndHistogram();
        event.Skip();
    });
    // A close that can be vetoed only hides the window, which keeps it and its settings callbacks
    // for the next showing. A forced close must be obeyed, so the window is destroyed.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            Hide();
            event.Veto();
        } else {
            Destroy();
        }
    });
}

void PropertyCurvesEditor::logTrace(const char16_t* function, const i32 line) const {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"trace", function, u"PropertyCurvesEditor", line, {});
    }
}

void PropertyCurvesEditor::reloadCurvesAndHistogram() {
    if (!IsShown()) {
        return;
    }
    logTrace(u"Tulmar::Vantor::Wx::PropertyCurvesEditor::reloadCurvesAndHistogram", 209);
    Curve read[4];
    for (size_t channel = 0; channel < CURVE_CHANNEL_PROPERTIES.size(); ++channel) {
        const Property points = mSettings.getValue(CURVE_CHANNEL_PROPERTIES[channel].pointsId);
        const Property interpolation = mSettings.getValue(CURVE_CHANNEL_PROPERTIES[channel].interpolationId);
        const Stack<Vector2>& list = points.asVec2Array();
        // A settings file or an image may carry a type no curve knows; the curve then uses the default one rather
        // than stop the window while it paints.
        const i32 type = interpolation.asInt();
        // Checked as an integer before the cast; the test relies on these two being the lowest and
        // highest interpolation values.
        const bool known =
            type >= i32(CurveInterpolation::CUBIC_SPLINES) && type <= i32(CurveInterpolation::CHORDAL_CUBIC);
        read[channel] = Curve(std::span<const Vector2>(list.data(), size_t(list.size())),
                              known ? CurveInterpolation(type) : CurveInterpolation::CUBIC_SPLINES);
    }
    const CurveSet curves(read[0], read[1], read[2], read[3]);
    display()->setCurves(curves.curves(), HistogramType::KEEP);
}

void PropertyCurvesEditor::reloadHistogram() {
    if (!IsShown()) {
        return;
    }
    logTrace(u"Tulmar::Vantor::Wx::PropertyCurvesEditor::reloadHistogram", 222);
    // Passes no curves, so the settings are not read again.
    display()->setCurves(NONE, HistogramType::KEEP);
}

void PropertyCurvesEditor::pickFromImage(const wxMouseEvent& event, const Pixel& imagePixel) {
    if (!IsShown() || !isPickOn()) {
        return;
    }
    mPickAnchor = event.GetPosition();
    const Optional<Rgb> colour = curveInterface()->pickColor(imagePixel);
    if (!colour) {
        return; // no pixel there
    }
    const i32 channel = display()->currentChannel();
    // Indexed by channel number, so the order must stay brightness, red, green, blue. For a colour
    // of 0.2, 0.4, 0.6, channel 0 takes the mean 0.4 and channel 3 takes 0.6.
    const f32 components[] = {(colour->r + colour->g + colour->b) / 3.f, colour->r, colour->g, colour->b};
    // Negative components are raised to 0; there is no upper limit here, so values above 1 pass
    // through.
    const f32 value = std::max(0.f, components[channel]);
    // The height is the curve's present value at that input, so the picked point starts on the
    // curve.
    display()->pickPoint({value, evaluateCurve(display()->curves(), channel, value)});
}

wxStockCursor PropertyCurvesEditor::pickCursor(const wxMouseEvent& event) {
    if (!IsShown() || !isPickOn()) {
        return wxCURSOR_ARROW;
    }
    if (event.Dragging()) {
        // Moves by the distance since the last event, with x held at 0. After a press at y 100,
        // events at 103 and 105 give 3 and 2; without advancing the anchor they would give 3 and
        // 5.
        display()->moveSelectedPoint({0, event.GetY() - mPickAnchor.y}, false, VieCurveDisplay::CLAMP_Y_LOW);
        mPickAnchor = event.GetPosition();
    }
    return wxCURSOR_CROSS;
}

// Does not test for Pick or visibility, so a drag still ends if either changed while the button
// was down.
void PropertyCurvesEditor::endPick() {
    display()->stopDragging();
}

} // namespace Tulmar::Vantor::Wx
