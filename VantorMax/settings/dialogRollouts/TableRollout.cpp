/*
 * Builds a rollout from its row in the tab manager's table and from lists of spinner rows, and
 * gives derived rollouts short helpers for their enable rules. The read helpers fetch stored
 * values at the current time; enable and show apply a decision to a bound widget or to a plain
 * control.
 */
#include "VantorMax/settings/dialogRollouts/TableRollout.h"

#include "VantorMax/settings/MaxSettings.h"

namespace Tulmar::Vantor {

// The id selects the row that supplies template, tab, title and flags, so the table must contain
// it.
TableRollout::TableRollout(MaxSettings& settings, const int rolloutId)
    : IRollout(settings, TabManager::row(rolloutId).templateId, rolloutId, TabManager::row(rolloutId).tab,
               TabManager::row(rolloutId).title, TabManager::row(rolloutId).flags) {}

void TableRollout::addSpinners(const std::span<const SpinnerRow> rows) {
    for (const SpinnerRow& row : rows) {
        addSpinner(row.property, row.edit, row.spinner, row.tooltip, row.scale);
    }
}

i32 TableRollout::readInt(const i32 property) {
    return settings().readProperty(property, GetCOREInterface()->GetTime(), nullptr, 0, false).asInt();
}

bool TableRollout::readBool(const i32 property) {
    return settings().readProperty(property, GetCOREInterface()->GetTime(), nullptr, 0, false).asBool();
}

f32 TableRollout::readFloat(const i32 property) {
    return settings().readProperty(property, GetCOREInterface()->GetTime(), nullptr, 0, false).asFloat();
}

void TableRollout::enable(const i32 property, const bool on) {
    if (IWidget* const widget = widgetOf(property)) {
        widget->setEnabled(on);
    }
}

void TableRollout::show(const int control, const bool visible) {
    const HWND item = GetDlgItem(window(), control);
    // An id without a control in the panel is skipped quietly.
    if (item == nullptr) {
        return;
    }
    // The control's own state: a rolled-up panel hides all its controls without changing what each wants.
    if (((GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
        ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
    }
}

} // namespace Tulmar::Vantor
