/*
 * Keeps the renderer's toolbar in one function-local shared pointer, which registration fills,
 * `officialToolbar` copies out and unregistration empties. The toolbar gets two helper objects:
 * one replays the buttons a layout version added, the other loads and saves that version. A
 * notification callback registered beside it hides the toolbar of earlier releases.
 */
#include "VantorMax/tools/OfficialToolbar.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/TextConversions.h"
#include "VantorMax/tools/RendererActions.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 NOTIFY_CUI_LOADED = 178;
const String TOOLBAR_NAME = u"Vantor Renderer Official Toolbar";
/// The toolbar of earlier releases, which 3ds Max still restores from its own layout.
const wchar_t* const LEGACY_TOOLBAR_NAME = L"Vantor Official Toolbar";

SharedPtr<MaxToolbar>& toolbarHolder() {
    static SharedPtr<MaxToolbar> toolbar;
    return toolbar;
}

void hideLegacyToolbar(void*, NotifyInfo*) {
    if (ICUIFrame* const frame = GetCUIFrameMgr()->GetICUIFrame(LEGACY_TOOLBAR_NAME)) {
        frame->SetSystemWindow(FALSE);
        frame->Hide(TRUE);
        ReleaseICUIFrame(frame);
    }
}

} // namespace

void VantorToolbarLayoutVersioning::describeChanges(const i32 fromVersion, const i32 toVersion,
                                                    IJournal& journal) const {
    // Only the step out of the empty version adds buttons. A `ToolbarJournal` started at 0 thus
    // has an empty baseline and 15 added ids; one started at 20200619 has all 15 in its baseline
    // and none added.
    if (fromVersion != FIRST_VERSION || toVersion == FIRST_VERSION) {
        return;
    }
    // The ids must match those given out in `buildActionTable`.
    for (i32 id = 0; id <= 14; ++id) {
        journal.addItem(id, std::nullopt);
    }
}

Optional<i32> VantorToolbarSaveCallbacks::loadSavedVersion() {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    if (environment == nullptr) {
        return std::nullopt;
    }
    const UiStates& states = environment->getUiStates();
    const auto stored = states.find(UiStateId::TOOLBAR_VERSION);
    u32 value = 0;
    // The number must print back to exactly the stored text, so a spelling with a leading zero
    // counts as no saved version.
    if (stored == states.end() || !textToUInt(stored->second, value) || String::fromInt(value) != stored->second) {
        return std::nullopt;
    }
    // A number such as 5 is also answered with none, because `describeChanges` knows just these
    // two versions.
    const bool known = value == u32(VantorToolbarLayoutVersioning::FIRST_VERSION) ||
                       value == u32(VantorToolbarLayoutVersioning::CURRENT_VERSION);
    return known ? Optional<i32>(i32(value)) : std::nullopt;
}

void VantorToolbarSaveCallbacks::saveVersion(const i32 version) {
    if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
        environment->getUiStates()[UiStateId::TOOLBAR_VERSION] = String::fromInt(version);
        environment->writeSystemSettingsFile();
    }
}

Io::Path VantorToolbarSaveCallbacks::getLayoutDirectory() {
    return getPluginConfigDir();
}

SharedPtr<MaxToolbar> officialToolbar() {
    return toolbarHolder();
}

void registerOfficialToolbar() {
    RegisterNotification(hideLegacyToolbar, nullptr, NOTIFY_CUI_LOADED);
    toolbarHolder() = MaxToolbar::create(TOOLBAR_NAME, VANTOR_ACTION_TABLE_ID,
                                         std::make_unique<VantorToolbarLayoutVersioning>(),
                                         std::make_unique<VantorToolbarSaveCallbacks>());
}

void unregisterToolbarCallbacks() {
    // The toolbar object lives on while a caller still holds a copy from `officialToolbar`.
    toolbarHolder() = SharedPtr<MaxToolbar>();
    // Function, data pointer and code must equal those passed at registration, or the callback
    // stays registered.
    UnRegisterNotification(hideLegacyToolbar, nullptr, NOTIFY_CUI_LOADED);
}

} // namespace Tulmar::Vantor
