#pragma once

// Parameter maps: a rollup panel whose controls show and edit the parameters of a block. The map
// binds spinners (with their edits), single check boxes, radio buttons, colour swatches, edit boxes
// and combo boxes with fixed items to the parameters whose definitions name them
// (ParamDef::BindControl) for the map's id; a user's change writes the parameter as one undoable
// step, and UpdateUI shows the block's values again. The other control types are left to the user
// dialog procedure.

#include "maxsdk/ParamBlock.h"
#include "maxsdk/Rollup.h"

class IParamMap2;
class IRendParams;
class Interface;

/// A map's own dialog logic: it gets every message of the map's dialog, after the map's own handling.
class ParamMap2UserDlgProc {
public:
    virtual ~ParamMap2UserDlgProc() = default;
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    /// A new object is being edited by the map.
    virtual void SetThing(ReferenceTarget*) {}
    /// The map's values are shown again at t.
    virtual void Update(TimeValue t, Interval&, IParamMap2*) { Update(t); }
    virtual void Update(TimeValue) {}
    virtual void SetParamBlock(IParamBlock2*) {}
};

class IParamMap2 {
public:
    virtual ~IParamMap2() = default;
    virtual IParamBlock2* GetParamBlock() = 0;
    /// Shows another block of the same descriptor; FALSE for a block of another descriptor.
    virtual BOOL SetParamBlock(IParamBlock2* pb) = 0;
    virtual MapID GetMapID() = 0;
    virtual void SetUserDlgProc(ParamMap2UserDlgProc* proc = nullptr) = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
    /// The map's dialog (the rollup panel).
    virtual HWND GetHWnd() = 0;
    /// The rollup window holding the panel.
    virtual IRollupWindow* GetIRollup() = 0;
    /// Shows the block's values again (at once: the stand-in has no idle redraw).
    virtual void Invalidate() = 0;
    virtual void Invalidate(ParamID id, int tabIndex = 0) = 0;
    virtual void UpdateUI(TimeValue t) = 0;
    /// Enables the controls of the parameter (of its element `tabIndex` where elements have their own).
    virtual void Enable(ParamID id, BOOL onOff, int tabIndex = 0) = 0;
    virtual void SetTooltip(ParamID id, bool onOff, const MCHAR* text, int tabIndex = 0) = 0;
    /// Gives the spinner of the parameter (element `tabIndex`) the limits `low` to `high`, in the units it shows,
    /// and clamps the value it shows into them. The parameter's own range is the caller's to change.
    virtual void SetRange(ParamID id, float low, float high, int tabIndex = 0) = 0;
};

/// A map showing `pb`'s rollout `mapId` as a panel of the command panel: the dialog `dlgTemplate` of
/// `hInst` titled `title` (APPENDROLL_CLOSED in `flags` starts it closed). The block remembers the map
/// (IParamBlock2::GetMap). Null when the dialog could not be made. `hOldRollup` is accepted and unused:
/// every map gets a panel of its own.
IParamMap2* CreateCPParamMap2(MapID mapId, IParamBlock2* pb, Interface* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                              const MCHAR* title, DWORD flags, ParamMap2UserDlgProc* dlgProc = nullptr,
                              HWND hOldRollup = nullptr, int category = ROLLUP_CAT_STANDARD);
/// The same for map id 0.
IParamMap2* CreateCPParamMap2(IParamBlock2* pb, Interface* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                              const MCHAR* title, DWORD flags, ParamMap2UserDlgProc* dlgProc = nullptr,
                              HWND hOldRollup = nullptr, int category = ROLLUP_CAT_STANDARD);
/// Removes the map's panel (its dialog gets WM_DESTROY) and frees the map.
void DestroyCPParamMap2(IParamMap2* map);

/// A map showing `pb`'s rollout `mapId` as a panel of the render dialog `ip` (its rollup window, IRendParams::
/// GetIRollup). Null when the dialog has no rollup window or the dialog could not be made.
IParamMap2* CreateRParamMap2(MapID mapId, IParamBlock2* pb, IRendParams* ip, HINSTANCE hInst, const MCHAR* dlgTemplate,
                             const MCHAR* title, DWORD flags, ParamMap2UserDlgProc* dlgProc = nullptr,
                             HWND hOldRollup = nullptr, int category = ROLLUP_CAT_STANDARD);
/// Removes the map's panel from the render dialog and frees the map.
void DestroyRParamMap2(IParamMap2* map);

namespace MaxStandIn {

/// Every open map shows its values at `t`: what the host does when the scene time changes
/// (Interface::SetTime). The maps show and edit values at the scene's current time.
void paramMapsTimeChanged(TimeValue t);

} // namespace MaxStandIn
