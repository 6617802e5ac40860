#pragma once

#include "max.h"

#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// Base of every rollout dialog procedure. A parameter map forwards its dialog's messages to
/// `DlgProc`, which turns them into the hooks below (each given the map's block and the dialog
/// window), gives every spinner its parameter's default as right-click reset value and re-runs the
/// tooltip hook after each language switch. Procedures are static objects: `DeleteThis` frees
/// nothing. Main (UI) thread only.
class DlgProcBase : public ParamMap2UserDlgProc, public CallbacksOwner {
public:
    /// Registers with the process-wide translation table, so that a language switch marks the
    /// tooltips for renewal at the next paint.
    DlgProcBase();
    /// Drops the translation-table registration first, so no callback reaches a dying object.
    ~DlgProcBase() override { releaseAll(); }

    /// Routes the message to its hook. Always FALSE, so the map's own handling runs as well; an
    /// exception of a hook is written to the host's log and goes no further.
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    void SetThing(ReferenceTarget*) override {}
    void Update(TimeValue t, Interval&, IParamMap2*) override { Update(t); }
    void Update(TimeValue) override {}
    void SetParamBlock(IParamBlock2*) override {}

    // Hooks, called with the map's parameter block at the time of the message.
    virtual void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd);
    virtual void handleInitDialog(TimeValue t);
    virtual void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd);
    virtual void handleDestroy(TimeValue t);
    virtual void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam);
    virtual void handleCommand(TimeValue t, WPARAM wParam, LPARAM lParam);
    virtual void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd);
    virtual void handlePaint(TimeValue t);
    virtual INT_PTR onDropFiles(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam);
    virtual INT_PTR handleDropFiles(TimeValue t, WPARAM wParam);
    virtual void onSpinnerChange(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam);
    virtual void handleSpinnerChange(TimeValue t, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR onSetCursor(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR handleSetCursor(TimeValue t, WPARAM wParam, LPARAM lParam);
    /// Runs at the first paint after the dialog opened and after each language switch; subclasses
    /// call `setParamTooltip` here with English texts.
    virtual void initTooltips(IParamMap2* map);
    virtual void handleInitTooltips();

    /// Enables the dialog item, touching it only when its state differs. The form with a window
    /// ignores that window (callers that pass the dialog themselves).
    void setControlEnabled(int id, bool enable);
    void setControlEnabled(HWND ignored, int id, bool enable);
    /// Shows or hides the dialog item, touching it only when its visibility differs.
    void setControlVisible(int id, bool visible);
    void setControlVisible(HWND ignored, int id, bool visible);
    /// Localises `englishText` and sets it as the tooltip of the parameter's control on table
    /// indices 0 to `count` - 1; an empty localised text switches the tooltips off.
    void setParamTooltip(ParamID paramId, const String& englishText, int count = 1);
    void setParamTooltip(IParamMap2* ignored, ParamID paramId, const String& englishText, int count = 1);
    /// The same for a text that is already localised.
    void setParamTooltipText(ParamID paramId, const String& text, int count = 1);

    IParamBlock2* paramMapParamBlock() const;
    /// The parameter map whose dialog this procedure serves; null before its dialog opens.
    IParamMap2* paramMap() const { return mMap; }
    bool isAttached() const { return mHwnd && mMap; }
    HWND windowHandle() const { return mHwnd; }
    /// The rollout of the block's descriptor whose procedure is this object; null when none is.
    const ParamBlockRollout* ownRolloutSpec() const;
    /// The index of this rollout's panel in the map's rollup window; -1 when no panel shows its
    /// dialog template. Stops when no rollout of the descriptor names this procedure.
    int rolloutPanelIndex() const;
    /// Shows in the rollout's title whether its feature is on ("[Off] " in front when not) and
    /// opens or closes the panel to match.
    void refreshOffLabel(bool on = false);

private:
    void initSpinnerResetValues();
    void route(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND mHwnd = nullptr;
    IParamMap2* mMap = nullptr;
    bool mTooltipsPending = false;
};

/// Localises `englishText` and sets it as the tooltip of a custom control, switched on.
void setLocalizedControlTooltip(ICustomControl* control, const String& englishText);
/// The name the rollouts of lights, scatter and volumes use for `setLocalizedControlTooltip`.
inline void setLocalizedWindowText(ICustomControl* control, const String& englishText) {
    setLocalizedControlTooltip(control, englishText);
}

/// The one process-wide procedure without logic of its own, for rollouts that need none (they
/// still get spinner reset values). Made on first use.
DlgProcBase* sharedEmptyDlgProc();

} // namespace Tulmar::Vantor
