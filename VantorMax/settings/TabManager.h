#pragma once

#include "VantorMax/settings/dialogRollouts/IRollout.h"

#include <memory>

namespace Tulmar::Vantor {

class VantorMax;
class VantorRendParamDlg;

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

/// Decides which of the twenty rollouts of the render setup dialog exist and makes them. Rollouts the settings do
/// not ask for are never made hidden: they are made when needed and deleted when not.
class TabManager {
public:
    static constexpr int ROLLOUT_COUNT = 20;
    /// Addresses of `setRolloutShown` for the rollout recorded in a slot.
    static constexpr int PRIMARY_SOLVER_SLOT = -1;
    static constexpr int SECONDARY_SOLVER_SLOT = -2;
    static constexpr int ENGINE_SLOT = -3;

    /// Shows the first rollouts on `dialog`; the rest only when the Render Setup pages exist.
    TabManager(VantorMax& renderer, VantorRendParamDlg& dialog);

    /// The row of a rollout id; an id outside the table is an internal error.
    static const RolloutRow& row(int rolloutId);
    /// The rollout of a GI solver value, or -1 for the solvers that have none.
    static int solverRolloutId(int solver);
    /// The rollout of a table row, over the renderer's settings.
    std::unique_ptr<IRollout> createRollout(int rolloutId);

    /// A rollout id, or a slot address (nothing happens for an empty slot). Only a change of presence makes or
    /// deletes the rollout.
    void setRolloutShown(int rolloutId, bool shown);
    /// Shows the engine- and solver-specific rollouts the settings ask for, hides the others, then updates the
    /// enable states of every present rollout in id order.
    void updateVisibility();

    int primarySolverRollout() const { return mPrimarySolverRollout; }
    int secondarySolverRollout() const { return mSecondarySolverRollout; }
    int engineRollout() const { return mEngineRollout; }

private:
    /// Hides the slot's rollout and shows `wanted` in its place, when they differ.
    void switchSlot(int& slot, int wanted, int keep);

    VantorRendParamDlg& mDialog;
    VantorMax& mRenderer;
    int mPrimarySolverRollout = -1;
    int mSecondarySolverRollout = -1;
    int mEngineRollout = -1;
};

} // namespace Tulmar::Vantor
