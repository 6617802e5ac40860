#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include <memory>

namespace Tulmar::Vantor {

class MaxSettings;

/// The tabs of the Render Setup window that hold rollouts (their indices in the tab table).
enum RenderSetupTab : int {
    SCENE_TAB = 2,
    CAMERA_TAB = 3,
    PERFORMANCE_TAB = 4,
    SYSTEM_TAB = 5,
};

/// One row of the render setup dialog's rollout table; the row's id is also its place in the open-state string.
struct RolloutRow {
    int id;
    const char16_t* title;
    int templateId;
    int tab;
    int flags;
};

/// Decides which of the twenty rollouts of the render setup dialog exist and makes them.
class TabManager {
public:
    static constexpr int ROLLOUT_COUNT = 20;

    explicit TabManager(MaxSettings& settings);

    /// The row of a rollout id; an id outside the table is an internal error.
    static const RolloutRow& row(int rolloutId);
    /// The rollout of a GI solver value, or -1 for the solvers that have none.
    static int solverRolloutId(int solver);
    /// The rollout of a table row, over the renderer's settings.
    std::unique_ptr<IRollout> createRollout(int rolloutId) const;

private:
    MaxSettings& mSettings;
};

} // namespace Tulmar::Vantor
