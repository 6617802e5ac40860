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

} // namespace

void saveSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title) {
    const Io::Path path = Tulmar::Wx::filenameSaveDlg(Tulmar::Wx::getWindowNativeHandle(context.owner), title,
                                                      {Io::FileFilter::VANTOR_SETTINGS_FILE},
                                                      Tulmar::Wx::SAVE_CONFIRM_OVERWRITE, lastDirectory());
    if (path.isEmpty()) {
        return;
    }
    try {
        context.settings->saveConf(path, memberOf(ids));
        rememberDirectory(path);
    } catch (const Exception& e) {
        context.messages->showError(u"Settings cannot be saved. " + tulmarExceptionToString(e));
    }
}

void loadSettingsFile(const SettingsFileContext& context, const Stack<i32>& ids, const String& title) {
    const Io::Path path = Tulmar::Wx::filenameOpenDlg(Tulmar::Wx::getWindowNativeHandle(context.owner), title,
                                                      {Io::FileFilter::VANTOR_SETTINGS_FILE}, lastDirectory());
    if (path.isEmpty()) {
        return;
    }
    Settings scratch;
    try {
        scratch.loadConf(path, memberOf(ids));
        rememberDirectory(path);
    } catch (const Exception& e) {
        context.messages->showError(u"Settings cannot be loaded. " + tulmarExceptionToString(e));
        return;
    }
    changeFrozen(context.canvas, [&] { context.settings->copyFrom(scratch, [](i32) { return true; }); });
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
