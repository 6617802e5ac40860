#pragma once

// Host user-interface services: the log, the progress bar, interface colours, the path
// configuration, global utility plug-ins and the colour picker interfaces. The stand-in shows
// nothing: it records what it is asked and answers what a test or the host scripted.

#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"

#include <vector>

// ---- Log ------------------------------------------------------------------------------------------

inline constexpr DWORD SYSLOG_ERROR = 0x00000001;
inline constexpr DWORD SYSLOG_WARN = 0x00000002;
inline constexpr DWORD SYSLOG_INFO = 0x00000004;
inline constexpr DWORD SYSLOG_DEBUG = 0x00000008;
inline constexpr DWORD SYSLOG_BROADCAST = 0x00010000;

class LogSys {
public:
    struct Entry {
        DWORD type;
        BOOL dialogue;
        MSTR title;
        MSTR text;
    };
    virtual ~LogSys() = default;
    /// Records the entry with `format` filled in as printf does.
    virtual void LogEntry(DWORD type, BOOL dialogue, const MCHAR* title, const MCHAR* format, ...);
    const std::vector<Entry>& entries() const { return mEntries; }
    void clear() { mEntries.clear(); }

private:
    std::vector<Entry> mEntries;
};

/// The host's log (Interface::Log).
LogSys* GetLogSys();

// ---- Colours ----------------------------------------------------------------------------------------

inline constexpr int COLOR_SELECTION = 0;
inline constexpr int COLOR_SUBSELECTION = 1;
inline constexpr int COLOR_FREEZE = 2;

/// An interface colour as a packed word (red in the lowest byte).
COLORREF GetUIColor(int which);

using ColorId = DWORD;

/// The customisable interface colours by id.
class IColorManager {
public:
    virtual ~IColorManager() = default;
    /// Black for an id that was never given a colour.
    virtual COLORREF GetColor(ColorId id);
    virtual Point3 GetColorAsPoint3(ColorId id) { return Point3(Color(DWORD(GetColor(id)))); }
    virtual BOOL SetColor(ColorId id, COLORREF color);

private:
    std::vector<std::pair<ColorId, COLORREF>> mColors;
};
IColorManager* ColorMan();

// ---- Path configuration -----------------------------------------------------------------------------

class IPathConfigMgr {
public:
    virtual ~IPathConfigMgr() = default;
    static IPathConfigMgr* GetPathConfigMgr();
    /// Adds a search folder for this session; FALSE for an empty path or one already added.
    virtual BOOL AddSessionPath(const MCHAR* path, int kind = 1, int update = 0);
    const std::vector<MSTR>& sessionPaths() const { return mPaths; }
    void clear() { mPaths.clear(); }

private:
    std::vector<MSTR> mPaths;
};

// ---- Global utility plug-ins ----------------------------------------------------------------------

/// What GUP::Start answers.
inline constexpr DWORD GUPRESULT_KEEP = 0x00;
inline constexpr DWORD GUPRESULT_NOKEEP = 0x01;
inline constexpr DWORD GUPRESULT_ABORT = 0x03;

/// A plug-in the host starts at start-up and stops at shutdown.
class GUP : public InterfaceServer {
public:
    virtual DWORD Start() = 0;
    virtual void Stop() = 0;
    virtual DWORD_PTR Control(DWORD) { return 0; }
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
    virtual void DeleteThis() { delete this; }
};

namespace MaxStandIn {

/// Starts the plug-in as the host does: one that answers GUPRESULT_KEEP stays (true); any other
/// answer, or an exception, unloads it again (DeleteThis) and gives false.
bool startGlobalUtility(GUP* plugin);

/// Sets an interface colour (GetUIColor).
void setUIColor(int which, COLORREF color);

// ---- Progress bar (Interface::ProgressStart ...) -------------------------------------------------

/// Starts the bar with `title`; runs `fn(arg)` when given and answers its result (else 0).
DWORD progressStart(const MCHAR* title, BOOL dispBar = TRUE, DWORD (*fn)(void*) = nullptr, void* arg = nullptr);
void progressUpdate(int percent, BOOL showPercent = TRUE, const MCHAR* title = nullptr);
void progressEnd();
/// TRUE once the user cancelled (or SetCancel(TRUE)).
BOOL getCancel();
void setCancel(BOOL cancel);
/// The user presses Cancel when the bar first reaches `percent` or more (-1: never).
void scriptProgressCancelAt(int percent);
struct ProgressState {
    bool running = false;
    MSTR title;
    std::vector<int> updates;
    int starts = 0;
    int ends = 0;
};
const ProgressState& progressState();
void resetProgress();

} // namespace MaxStandIn

// ---- Colour pickers ----------------------------------------------------------------------------------

/// What a modeless picker tells its owner.
class HSVCallback {
public:
    virtual ~HSVCallback() = default;
    virtual void ButtonDown() {}
    virtual void ButtonUp(BOOL) {}
    virtual void ColorChanged(DWORD, BOOL) {}
    virtual void ColorChanged(const AColor&, BOOL) {}
    virtual void BeingDestroyed(IPoint2) = 0;
    virtual void OnOK() {}
    virtual void OnCancel() {}
};

/// A modeless colour picker as the host drives it. The 2014 form has the older forms of
/// SetNewColor and InstallNewCB (a non-const name) before each current form.
class ColorPicker : public InterfaceServer {
public:
    virtual void ModifyColor(const AColor& color) = 0;
    virtual void ModifyColor(DWORD color) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual void SetNewColor(AColor color, MCHAR* name) {
        SetNewColor(color, const_cast<const MCHAR*>(name));
    }
#endif
    virtual void SetNewColor(const AColor& color, const MCHAR* name) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual void SetNewColor(DWORD color, MCHAR* name) {
        SetNewColor(color, const_cast<const MCHAR*>(name));
    }
#endif
    virtual void SetNewColor(DWORD color, const MCHAR* name) = 0;
    virtual DWORD GetColor() = 0;
    virtual IPoint2 GetPosition() = 0;
    virtual void Destroy() = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual void InstallNewCB(AColor color, HSVCallback* callback, MCHAR* name) {
        InstallNewCB(color, callback, const_cast<const MCHAR*>(name));
    }
#endif
    virtual void InstallNewCB(const AColor& color, HSVCallback* callback, const MCHAR* name) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual void InstallNewCB(DWORD color, HSVCallback* callback, MCHAR* name) {
        InstallNewCB(color, callback, const_cast<const MCHAR*>(name));
    }
#endif
    virtual void InstallNewCB(DWORD color, HSVCallback* callback, const MCHAR* name) = 0;
    virtual void RefreshUI() {}
    virtual AColor GetAColor() = 0;
    virtual RECT GetRect() = 0;
    virtual bool IsColorSamplerMode() {
        return false;
    }
};

/// A colour-picker plug-in (super class COLPICK_CLASS_ID). The 2014 form has the older forms (a
/// non-const name; no object-colour switch for CreateColorPicker) before each current form.
class ColPick : public InterfaceServer {
public:
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual int ModalColorPicker(HWND owner, AColor* color, IPoint2* pos, HSVCallback* callback, MCHAR* name) {
        return ModalColorPicker(owner, color, pos, callback, const_cast<const MCHAR*>(name));
    }
#endif
    /// TRUE when the user accepted; then `color` holds the choice.
    virtual int ModalColorPicker(HWND owner, AColor* color, IPoint2* pos, HSVCallback* callback, const MCHAR* name) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual int ModalColorPicker(HWND owner, DWORD* color, IPoint2* pos, HSVCallback* callback, MCHAR* name) {
        return ModalColorPicker(owner, color, pos, callback, const_cast<const MCHAR*>(name));
    }
#endif
    virtual int ModalColorPicker(HWND owner, DWORD* color, IPoint2* pos, HSVCallback* callback, const MCHAR* name) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual ColorPicker* CreateColorPicker(HWND owner, AColor color, IPoint2* pos, HSVCallback* callback, MCHAR* name) {
        return CreateColorPicker(owner, color, pos, callback, const_cast<const MCHAR*>(name), FALSE);
    }
#endif
    virtual ColorPicker* CreateColorPicker(HWND owner, AColor color, IPoint2* pos, HSVCallback* callback,
                                           const MCHAR* name, BOOL isObjectColor = FALSE) = 0;
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    virtual ColorPicker* CreateColorPicker(HWND owner, DWORD color, IPoint2* pos, HSVCallback* callback, MCHAR* name) {
        return CreateColorPicker(owner, color, pos, callback, const_cast<const MCHAR*>(name), FALSE);
    }
#endif
    virtual ColorPicker* CreateColorPicker(HWND owner, DWORD color, IPoint2* pos, HSVCallback* callback,
                                           const MCHAR* name, BOOL isObjectColor = FALSE) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual Class_ID ClassID() = 0;
    virtual void DeleteThis() = 0;
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) {
        return 0;
    }
};
