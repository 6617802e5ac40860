#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmarwx/ICurvePanelCallbacks.h"
#include "vantor/scene/CurveDialog.h"

namespace Tulmar::Vantor {

class ColorCorrectTex;

/// What the curve editor asks of the map whose curves it edits: a histogram of the input map and the place for edited
/// curves. Channels: 0 master, 1 red, 2 green, 3 blue. The editor outlives neither the block nor the input map it was
/// given: both are held by their animatable handles, and one deleted meanwhile gives an empty histogram or takes no
/// curve.
class ColorCorrectCurveCallbacks : public Wx::ICurvePanelCallbacks {
public:
    ColorCorrectCurveCallbacks(IParamBlock2& pb, Texmap* input, TimeValue t)
        : mBlock(Animatable::GetHandleByAnim(&pb))
        , mInput(Animatable::GetHandleByAnim(input))
        , mTime(t) {}

    /// `binCount` bins over [range.x, range.y] of the input map rendered into a `binCount` × `binCount` bitmap; empty
    /// without an input map.
    Histogram getHistogram(const Vector2& range, i32 channel, i32 binCount) override;
    /// Writes the channel's points (x, y, 0) and interpolation into the block.
    void curveChanged(i32 channel, const ColorCurve& curve) override;
    Optional<Rgb> pickColor(const Pixel&) override { return {}; }
    i32 getRefreshInterval() override { return 100; }
    /// The panel's own placement is kept.
    Pixel getInitialPosition(const Pixel&) override { return Pixel(); }

    void setInput(Texmap* input) { mInput = Animatable::GetHandleByAnim(input); }

private:
    AnimHandle mBlock;
    /// 0 without an input map.
    AnimHandle mInput;
    TimeValue mTime;
};

/// The one curve editor of the process: opened from a map's rollout, closed with it.
namespace ColorCorrectCurveEditor {

/// Opens the editor over the curves of `map`'s block at `t`, replacing any editor that is no longer shown; nothing
/// when one is shown.
void open(ColorCorrectTex& map, TimeValue t, HWND parent);
/// After `map` was built at `t` with `curve`: the open editor of that map follows it, or closes when the map takes its
/// settings from another map.
void refresh(ColorCorrectTex& map, TimeValue t, const ColorCurve& curve);
/// Closes the editor and forgets its map.
void close();

/// The open editor and the map it edits; null when none is open.
ICurveController* editor();
ColorCorrectTex* editedMap();

} // namespace ColorCorrectCurveEditor

} // namespace Tulmar::Vantor
