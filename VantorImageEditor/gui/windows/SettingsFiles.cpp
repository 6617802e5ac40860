#include "gui/windows/SettingsFiles.h"

#include "base/core/PropertyGroups.h"
#include "gui/windows/DocumentDirectory.h"
#include "gui/windows/ModalMessages.h"
#include "tulmar/core/Exception.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/WindowUtils.h"

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

Settings::IdFilter memberOf(const Stack<i32>& ids) {
    return [&ids](const i32 id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
}

/// Lets the queued reactions of the changed settings run while the canvas is frozen.
void changeFrozen(wxWindow* canvas, const Function<void()>& change) {
    Tulmar::Wx::ScopedWindowFreezer freezer(canvas);
    change();
    LibWx::processAllPendingEvents();
}

/// Runs `step` for a button's handler: whatever it throws reaches the user as `failure` and the reason, never the
/// event loop. False when it failed.
bool reportFailure(const SettingsFileContext& context, const char16_t* failure, const Function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        context.messages->showError(failure + tulmarExceptionToString(e));
    } catch (...) {
        context.messages->showError(String(failure) + u"Unknown error.");
    }
    return false;
}

} // namespace

void saveSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title) {
    const Io::Path path = Tulmar::Wx::filenameSaveDlg(Tulmar::Wx::getWindowNativeHandle(context.owner), title,
                                                      {Io::FileFilter::VANTOR_SETTINGS_FILE},
                                                      Tulmar::Wx::SAVE_CONFIRM_OVERWRITE, lastDirectory());
    if (path.isEmpty()) {
        return;
    }
    if (reportFailure(context, u"Settings cannot be saved. ", [&] { context.settings->saveConf(path, memberOf(ids)); })) {
        rememberDirectory(path);
    }
}

void loadSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title) {
    const Io::Path path = Tulmar::Wx::filenameOpenDlg(Tulmar::Wx::getWindowNativeHandle(context.owner), title,
                                                      {Io::FileFilter::VANTOR_SETTINGS_FILE}, lastDirectory());
    if (path.isEmpty()) {
        return;
    }
    // The file is read whole before the live store sees any of it; the copy into the store runs the settings'
    // reactions, and whatever they throw is reported like a file that cannot be read.
    Settings scratch;
    const bool loaded = reportFailure(context, u"Settings cannot be loaded. ", [&] {
        scratch.loadConf(path, memberOf(ids));
        changeFrozen(context.canvas, [&] { context.settings->copyFrom(scratch, [](i32) { return true; }); });
    });
    if (loaded) {
        rememberDirectory(path);
    }
}

void resetPostSettings(const SettingsFileContext& context) {
    if (!context.imageLoaded()) {
        return;
    }
    const i32 choice = context.messages->askChoice(
        u"Are you sure you want to reset all Post settings to image defaults?",
        Tulmar::Wx::MessageDialogButton(u"Keep settings"), Tulmar::Wx::MessageDialogButton(u"Reset settings"));
    const Stack<i32>& ids = PropertyGroups::postProcess();
    if (choice != 2 || ids.empty()) {
        return;
    }
    changeFrozen(context.canvas, [&] { context.applyImageSettings(ids); });
}

} // namespace Tulmar::Vantor::Wx
