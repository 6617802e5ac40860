/*
 * Runs the dialog that edits the number of environment maps and a map and colour for each. The
 * controls for all ten rows are created once, and updateControls then shows as many as the stored
 * count asks for. An edit travels from onCommand to the widget, which commits it to the settings,
 * and updateControls reads the settings back into the window. getShared lets several holders use
 * one living dialog.
 */
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"

#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/dialogRollouts/MaxLightMixSetup.h"

#include <array>

namespace Tulmar::Vantor {

namespace {

constexpr i32 BG_MAP_COUNT = 1111;
constexpr i32 BG_TEXMAP_LIST = 1112;
constexpr i32 BG_COLOR_LIST = 1113;
constexpr int COUNT_EDIT = 13768;
constexpr int COUNT_SPINNER = 13769;
constexpr int CLOSE_BUTTON = 13800;
constexpr int LIGHT_MIX_BUTTON = 2225;

/// Row i: its map button, colour swatch and label.
struct EnvironmentMapRow {
    int mapButton;
    int swatch;
    int label;
};

// Row 3 gets map button 13773, swatch 13783 and label 13793. The blocks are exactly ROWS numbers
// apart, so an eleventh row would collide: its map button would be 13780, the first swatch, and
// its label 13800, the Close button.
constexpr std::array<EnvironmentMapRow, EnvironmentDialog::ROWS> environmentMapRows = [] {
    std::array<EnvironmentMapRow, EnvironmentDialog::ROWS> rows{};
    for (int i = 0; i < EnvironmentDialog::ROWS; ++i) {
        rows[size_t(i)] = {13770 + i, 13780 + i, 13790 + i};
    }
    return rows;
}();

// One placement for the whole process, handed to each dialog made, whichever settings it edits.
DialogPlacement& placement() {
    static DialogPlacement position;
    return position;
}

} // namespace

EnvironmentDialog::EnvironmentDialog(const HWND owner, MaxSettings& settings)
    : IMaxDialog(owner, 1, RESOURCE_ID, settings, placement()) {}

SharedPtr<EnvironmentDialog> EnvironmentDialog::getShared(const HWND owner, MaxSettings& settings) {
    struct Last {
        WeakPtr<EnvironmentDialog> dialog;
        const MaxSettings* settings = nullptr;
    };
    // The weak pointer does not keep the dialog alive; that is up to the holders. The settings
    // pointer is only compared, never dereferenced. The owner counts only when a new dialog is
    // made: a living one is returned with the owner it already has.
    static Last last;
    if (SharedPtr<EnvironmentDialog> alive = last.dialog.lock(); alive != nullptr && last.settings == &settings) {
        return alive;
    }
    SharedPtr<EnvironmentDialog> made = makeShared<EnvironmentDialog>(owner, settings);
    last = {made, &settings};
    return made;
}

String EnvironmentDialog::summaryText() {
    const i32 count = settings().readProperty(BG_MAP_COUNT, 0, nullptr, 0, false).asInt();
    return String::fromInt(count) + (count < 2 ? u" map" : u" maps");
}

void EnvironmentDialog::createControls() {
    addSpinner(BG_MAP_COUNT, COUNT_EDIT, COUNT_SPINNER, u"Specifies the number of environment maps in the scene.");
    for (int i = 0; i < ROWS; ++i) {
        const EnvironmentMapRow& row = environmentMapRows[size_t(i)];
        addMtlMapButton(BG_TEXMAP_LIST, row.mapButton, MtlMapButton::MAP, {}, i);
        addColorswatch(BG_COLOR_LIST, row.swatch, u"Environment map " + String::fromInt(i), {}, i);
    }
}

void EnvironmentDialog::updateControls() {
    // The Environment rollout calls this whenever it updates its own controls, even if the dialog
    // has not been opened yet.
    if (!isInitialized()) {
        return;
    }
    loadBound({});
    const i32 count = settings().getProperty(BG_MAP_COUNT).asInt();
    for (int i = 0; i < ROWS; ++i) {
        const EnvironmentMapRow& row = environmentMapRows[size_t(i)];
        setControlEnabled(row.swatch, true);
        for (const int item : {row.mapButton, row.swatch, row.label}) {
            // With a count of 3, rows 0 to 2 are shown and 3 to 9 hidden; a count above ten shows
            // all ten.
            setWindowShown(GetDlgItem(window(), item), i < count);
        }
    }
}

void EnvironmentDialog::onCommand(const WPARAM wparam, LPARAM) {
    switch (const int item = int(LOWORD(wparam))) {
    case LIGHT_MIX_BUTTON:
        if (!isRenderInProgress()) {
            launchLightMixSetup(settings(), window());
        }
        break;
    case CLOSE_BUTTON:
        close(1);
        break;
    default:
        // The commit comes before updateControls, which reloads the controls from the settings and
        // would otherwise put the old value back. An item without a widget commits nothing.
        if (IWidget* const widget = widgetOfItem(item)) {
            widget->commit(settings(), 0);
        }
        // A new count shows or hides its rows at once.
        updateControls();
        break;
    }
}

void EnvironmentDialog::onClose() {
    close(1);
}

} // namespace Tulmar::Vantor
