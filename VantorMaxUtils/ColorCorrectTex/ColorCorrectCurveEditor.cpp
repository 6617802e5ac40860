/*
 * Runs one curve dialog for the whole process and ties it to the parameter block of the map being
 * edited. open() reads the curves from the block and hands the dialog a callbacks object, through
 * which it gets its histogram and writes edits back. When a map is rebuilt, its conversion queues
 * refresh(), which pushes the new curves and input map into the dialog. These functions share one
 * state object, which close() empties.
 */
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectCurveEditor.h"

#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/PreviewRenderer.h"

#include <vector>

namespace Tulmar::Vantor {

using namespace ColorCorrectTexParams;

namespace {

/// The nodes and interpolation parameters of each channel (master, red, green, blue).
struct CurveParams {
    ParamID nodes;
    ParamID interpolation;
};
// Indexed by channel number, so the order must stay master, red, green, blue: channel 2 writes
// CURVE_GREEN_NODES.
constexpr CurveParams CURVE_PARAMS[] = {
    {CURVE_MASTER_NODES, CURVE_MASTER_INTERPOL},
    {CURVE_RED_NODES, CURVE_RED_INTERPOL},
    {CURVE_GREEN_NODES, CURVE_GREEN_INTERPOL},
    {CURVE_BLUE_NODES, CURVE_BLUE_INTERPOL},
};

// The callbacks are kept beside the editor so that refresh() can give them a new input map while
// the dialog is open. The map pointer is not owned; the map's destructor clears it through
// close().
struct EditorState {
    AutoPtr<ICurveController> editor;
    SharedPtr<ColorCorrectCurveCallbacks> callbacks;
    ColorCorrectTex* map = nullptr;
};

/// Main thread only, like the rollouts that use it.
EditorState& state() {
    static EditorState editorState;
    return editorState;
}

Texmap* inputTexmap(IParamBlock2& pb, const TimeValue t) {
    Texmap* input = nullptr;
    Interval ignored = FOREVER;
    pb.GetValue(INPUT_TEXMAP, t, input, ignored);
    return input;
}

} // namespace

Histogram ColorCorrectCurveCallbacks::getHistogram(const Vector2& range, const i32 channel, const i32 binCount) {
    auto* const input = dynamic_cast<Texmap*>(Animatable::GetAnimByHandle(mInput));
    if (input == nullptr || binCount <= 0) {
        return Histogram();
    }
    // The bitmap is square, so the sample count grows with the square of the bins: 256 bins count
    // 65536 pixels.
    const PreviewBitmap bitmap = makePreviewBitmap(L"ColorCorrectHistogram", binCount, BMM_FLOAT_RGBA_32);
    if (!bitmap) {
        return Histogram();
    }
    input->RenderBitmap(mTime, bitmap.get(), 1.f, FALSE);
    Stack<u64> counts;
    counts.resize(binCount, 0);
    std::vector<BMM_Color_fl> row(static_cast<size_t>(binCount));
    for (int y = 0; y < binCount; ++y) {
        bitmap->GetLinearPixels(0, y, binCount, row.data());
        for (const BMM_Color_fl& pixel : row) {
            const float value = channel == 0   ? (pixel.r + pixel.g + pixel.b) / 3.f
                                : channel == 1 ? pixel.r
                                : channel == 2 ? pixel.g
                                               : pixel.b;
            // Truncation toward zero: a value less than one bin below the range still counts in bin 0.
            const int bin = int((value - range.x) / (range.y - range.x) * float(binCount));
            // With a range of 0 to 1 and 256 bins, 0.5 lands in bin 128, while exactly 1.0 gives
            // 256 and is left out, as is anything above it.
            if (bin >= 0 && bin < binCount) {
                ++counts[bin];
            }
        }
    }
    return Histogram(std::move(counts), range.x, range.y);
}

void ColorCorrectCurveCallbacks::curveChanged(const i32 channel, const ColorCurve& curve) {
    auto* const block = dynamic_cast<IParamBlock2*>(Animatable::GetAnimByHandle(mBlock));
    if (block == nullptr || channel < 0 || channel >= i32(std::size(CURVE_PARAMS))) {
        return;
    }
    const CurveParams& params = CURVE_PARAMS[channel];
    const Curve& changed = curve[channel];
    // Resized before the writes, so that each index below exists and points left over from a
    // longer curve are dropped.
    block->SetCount(params.nodes, changed.points.size());
    for (i32 i = 0; i < changed.points.size(); ++i) {
        block->SetValue(params.nodes, mTime, Point3(changed.points[i].x, changed.points[i].y, 0.f), i);
    }
    block->SetValue(params.interpolation, mTime, int(changed.interpolation));
}

namespace ColorCorrectCurveEditor {

void open(ColorCorrectTex& map, const TimeValue t, const HWND parent) {
    EditorState& s = state();
    // A shown editor stays with its map, even when another map asks to open one.
    if (s.editor && s.editor->isShown()) {
        return;
    }
    IParamBlock2& pb = *map.GetParamBlock(0);
    Texmap* const input = inputTexmap(pb, t);
    auto callbacks = makeShared<ColorCorrectCurveCallbacks>(pb, input, t);
    s.editor =
        openCurveDialog(String(map.GetName().data()) + u" - Curve Editor", readColorCurve(pb, t), parent, callbacks);
    s.editor->setInputAvailable(input != nullptr);
    s.callbacks = std::move(callbacks);
    s.map = &map;
}

void refresh(ColorCorrectTex& map, const TimeValue t, const ColorCurve& curve) {
    EditorState& s = state();
    if (!s.editor || !s.editor->isShown() || s.map != &map) {
        return;
    }
    IParamBlock2& pb = *map.GetParamBlock(0);
    if (getIntInRange(pb, CONTROLS_SOURCE, t) != 0) {
        close();
        return;
    }
    Texmap* const input = inputTexmap(pb, t);
    s.editor->setColorCurve(curve);
    // Set before the editor's refresh, because getHistogram() renders whatever map this handle
    // names.
    s.callbacks->setInput(input);
    s.editor->setInputAvailable(input != nullptr);
    s.editor->refresh();
}

void close() {
    EditorState& s = state();
    if (s.editor) {
        s.editor->close();
    }
    s.editor.reset();
    s.callbacks.reset();
    s.map = nullptr;
}

// A dialog that is no longer shown still counts here: the pointer stays until close() clears it or
// open() replaces it.
ICurveController* editor() {
    return state().editor.get();
}

ColorCorrectTex* editedMap() {
    return state().map;
}

} // namespace ColorCorrectCurveEditor

} // namespace Tulmar::Vantor
