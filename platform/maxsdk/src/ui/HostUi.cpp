/*
 * Provides host services without a real host window: a log, two colour tables, session paths, the
 * start of global utilities and a progress bar with cancel. The managers and tables are created on
 * first use and shared by all callers. The progress functions work on one state, so a second start
 * while one runs takes over that state instead of nesting.
 */
#include "maxsdk/HostUi.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <map>

void LogSys::LogEntry(const DWORD type, const BOOL dialogue, const MCHAR* title, const MCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    const std::wstring text = MaxStandIn::formatWide(format, args);
    va_end(args);
    mEntries.push_back({type, dialogue, MSTR(title), MSTR(text)});
}

LogSys* GetLogSys() {
    static LogSys log;
    return &log;
}

namespace {

// COLORREF holds red in its low byte, which is why 0x0000FF is red.
std::map<int, COLORREF>& uiColors() {
    // Selection white, sub-object selection red, frozen grey.
    static std::map<int, COLORREF> colors = {
        {COLOR_SELECTION, 0xFFFFFF}, {COLOR_SUBSELECTION, 0x0000FF}, {COLOR_FREEZE, 0x888888}};
    return colors;
}

} // namespace

// An ID without an entry yields 0, which is black and cannot be told from a stored black.
COLORREF GetUIColor(const int which) {
    const auto found = uiColors().find(which);
    return found != uiColors().end() ? found->second : 0;
}

COLORREF IColorManager::GetColor(const ColorId id) {
    const auto found = std::find_if(mColors.begin(), mColors.end(), [&](const auto& c) { return c.first == id; });
    return found != mColors.end() ? found->second : 0;
}

BOOL IColorManager::SetColor(const ColorId id, const COLORREF color) {
    const auto found = std::find_if(mColors.begin(), mColors.end(), [&](const auto& c) { return c.first == id; });
    if (found != mColors.end()) {
        found->second = color;
    } else {
        mColors.emplace_back(id, color);
    }
    return TRUE;
}

IColorManager* ColorMan() {
    static IColorManager manager;
    return &manager;
}

IPathConfigMgr* IPathConfigMgr::GetPathConfigMgr() {
    static IPathConfigMgr manager;
    return &manager;
}

BOOL IPathConfigMgr::AddSessionPath(const MCHAR* path, int, int) {
    // Refuses null, empty and already listed paths, so the list keeps its order without
    // duplicates.
    if (!path || !*path || std::find(mPaths.begin(), mPaths.end(), MSTR(path)) != mPaths.end()) {
        return FALSE;
    }
    mPaths.emplace_back(path);
    return TRUE;
}

namespace MaxStandIn {
namespace {

struct Progress {
    ProgressState state;
    bool cancelled = false;
    int cancelAt = -1;
};

Progress& progress() {
    static Progress p;
    return p;
}

} // namespace

bool startGlobalUtility(GUP* plugin) {
    if (!plugin) {
        return false;
    }
    // The plug-in stays alive only if it answers GUPRESULT_KEEP. With any other answer, or after
    // an exception, it is told to delete itself, and the caller must not use the pointer once
    // false is returned.
    DWORD answer = GUPRESULT_NOKEEP;
    try {
        answer = plugin->Start();
    } catch (...) {
        answer = GUPRESULT_ABORT; // a plug-in's failure must not take the host down
    }
    if (answer != GUPRESULT_KEEP) {
        plugin->DeleteThis();
        return false;
    }
    return true;
}

void setUIColor(const int which, const COLORREF color) {
    uiColors()[which] = color;
}

DWORD progressStart(const MCHAR* title, BOOL, DWORD (*fn)(void*), void* arg) {
    Progress& p = progress();
    p.state.running = true;
    p.state.title = MSTR(title);
    ++p.state.starts;
    // Clears a cancel left from an earlier run. A scripted cancel point is kept, so it can be set
    // before the start.
    p.cancelled = false;
    return fn ? fn(arg) : 0;
}

void progressUpdate(const int percent, BOOL, const MCHAR* title) {
    Progress& p = progress();
    // Updates outside a start and end pair are ignored and not recorded.
    if (!p.state.running) {
        return;
    }
    p.state.updates.push_back(percent);
    if (title) {
        p.state.title = MSTR(title);
    }
    // The scripted cancel fires once, at the first update that reaches it: with 50 set, updates of
    // 30 and 60 cancel at 60, and then the point is disarmed.
    if (p.cancelAt >= 0 && percent >= p.cancelAt) {
        p.cancelled = true;
        p.cancelAt = -1;
    }
}

void progressEnd() {
    Progress& p = progress();
    // A repeated end is not counted, so `ends` cannot outgrow `starts`.
    if (p.state.running) {
        p.state.running = false;
        ++p.state.ends;
    }
}

BOOL getCancel() {
    return progress().cancelled;
}

void setCancel(const BOOL cancel) {
    progress().cancelled = cancel != 0;
}

void scriptProgressCancelAt(const int percent) {
    progress().cancelAt = percent;
}

const ProgressState& progressState() {
    return progress().state;
}

void resetProgress() {
    progress() = Progress{};
}

} // namespace MaxStandIn
