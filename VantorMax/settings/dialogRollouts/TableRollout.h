#pragma once

#include "VantorMax/settings/TabManager.h"
#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include <span>

namespace Tulmar::Vantor {

/// A spinner row of a rollout's control table; the scale is the stored value per shown unit.
struct SpinnerRow {
    i32 property;
    int edit;
    int spinner;
    const char16_t* tooltip;
    f64 scale = 1.0;
};

/// A rollout of one row of the render setup dialog's rollout table, with the reads and switches its enable rules
/// are written in. The values are read at the current 3ds Max time.
class TableRollout : public IRollout {
protected:
    TableRollout(MaxSettings& settings, int rolloutId);

    /// Adds the spinners of a control table, in its order (automatic step, plain edits).
    void addSpinners(std::span<const SpinnerRow> rows);

    i32 readInt(i32 property);
    bool readBool(i32 property);
    f32 readFloat(i32 property);
    /// Enables or disables the widget bound to `property`; nothing for an unbound id.
    void enable(i32 property, bool on);
    /// Shows or hides a control of the panel, touching it only when its visibility differs.
    void show(int control, bool visible);
};

} // namespace Tulmar::Vantor
