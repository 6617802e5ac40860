/*
 * Decides from the settings which rollouts the render setup dialog contains, and adds or removes
 * them to match. The constructor adds the fixed ones and then calls updateVisibility, which
 * handles those that depend on the engine and the solvers. Three slots remember which rollout
 * currently stands for the engine, the primary solver and the secondary solver, so that a change
 * can remove the old one. Every addition and removal goes through setRolloutShown, which asks the
 * dialog what is present; the manager keeps no list of its own.
 */
#include "VantorMax/settings/TabManager.h"

#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/SettingsExport.h"
#include "VantorMax/settings/VantorRendParamDlg.h"
#include "VantorMax/settings/dialogRollouts/AboutRollout.h"
#include "VantorMax/settings/dialogRollouts/BloomGlareRollout.h"
#include "VantorMax/settings/dialogRollouts/CameraRollout.h"
#include "VantorMax/settings/dialogRollouts/DevelRollout.h"
#include "VantorMax/settings/dialogRollouts/DrRollout.h"
#include "VantorMax/settings/dialogRollouts/EngineRollouts.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentRollout.h"
#include "VantorMax/settings/dialogRollouts/FramebufferRollout.h"
#include "VantorMax/settings/dialogRollouts/GiCacheRollout.h"
#include "VantorMax/settings/dialogRollouts/MainRollout.h"
#include "VantorMax/settings/dialogRollouts/PerformanceRollouts.h"
#include "VantorMax/settings/dialogRollouts/PostProcessingRollout.h"
#include "VantorMax/settings/dialogRollouts/SystemRollout.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/MainThread.h"

#include <array>

namespace Tulmar::Vantor {

namespace {

using enum IRollout::Flags;

// The position of a row must equal its id, because row() indexes the table with the id. Inserting
// or reordering rows would also break the ids written out in createRollout, solverRolloutId,
// updateVisibility and the constructor.
constexpr std::array<RolloutRow, TabManager::ROLLOUT_COUNT> ROLLOUTS{{
    {0, u"General Settings", 2279, SCENE_TAB, 0},
    {1, u"Scene Environment", 2274, SCENE_TAB, 0},
    {2, u"Postprocessing", 2509, CAMERA_TAB, 0},
    {3, u"Bloom and Glare", 2508, CAMERA_TAB, 0},
    {4, u"Camera", 2275, CAMERA_TAB, 0},
    {5, u"Performance Sticky", 2382, PERFORMANCE_TAB, STICKY},
    {6, u"Performance Settings", 2381, PERFORMANCE_TAB, 0},
    {7, u"Development/Experimental Stuff", 2276, PERFORMANCE_TAB, EXPERIMENTAL},
    {8, u"UHD Cache", 2380, PERFORMANCE_TAB, 0},
    {9, u"4K Cache (EXPERIMENTAL)", 2558, PERFORMANCE_TAB, 0},
    {10, u"Photon Mapping", 2280, PERFORMANCE_TAB, NOT_EXPORTED},
    {11, u"Progressive Photon Mapping Render Engine", 2281, PERFORMANCE_TAB, NOT_EXPORTED},
    {12, u"[EXPERIMENTAL] Bidirectional Pathtracing/VCM Render Engine", 2283, PERFORMANCE_TAB, NOT_EXPORTED},
    {13, u"Virtual Point Lights Solver", 2284, PERFORMANCE_TAB, NOT_EXPORTED},
    {14, u"Virtual Point Lights Render Engine", 2282, PERFORMANCE_TAB, NOT_EXPORTED},
    {15, u"Caustics solver settings", 2553, PERFORMANCE_TAB, EXPERIMENTAL},
    {16, u"System Settings", 2383, SYSTEM_TAB, STICKY},
    {17, u"Frame Buffer", 2278, SYSTEM_TAB, 0},
    {18, u"Distributed Rendering", 2277, SYSTEM_TAB, 0},
    {19, u"About Vantor", 2273, SYSTEM_TAB, 0},
}};

/// A rollout of its row alone: its panel, title, tab and flags, without controls. It stands for the rows whose own
/// rollouts are not part of the plug-in yet, so that open states, the export and the switching cover all twenty.
class PlainRollout final : public IRollout {
public:
    PlainRollout(MaxSettings& settings, const RolloutRow& row)
        : IRollout(settings, row.templateId, row.id, row.tab, row.title, row.flags) {}

private:
    void initParamsDlg() override {}
};

} // namespace

// Render core properties the switching reads.
constexpr i32 RENDER_ENGINE = 120;
constexpr i32 PRIMARY_SOLVER = 102;
constexpr i32 SECONDARY_SOLVER = 103;
constexpr i32 CAUSTICS_SOLVER = 945;
/// The progressive engine, the only one the solvers and the caustics solver apply to.
constexpr i32 PROGRESSIVE_ENGINE = 2;
// Matches the row "Caustics solver settings" in ROLLOUTS.
constexpr int CAUSTICS_ROLLOUT = 15;

TabManager::TabManager(VantorMax& renderer, VantorRendParamDlg& dialog)
    : mDialog(dialog)
    , mRenderer(renderer) {
    // Lives until the constructor ends, so the early return below is covered by it too.
    const Tulmar::Detail::FunctionElapsedTime timing(u"Function call", u"Tulmar::Vantor::TabManager::TabManager");
    for (const int id : {0, 1, 2, 3, 4, 5, 6}) {
        setRolloutShown(id, true);
    }
    // Without the Render Setup pages nothing could be appended.
    if (mDialog.rollout(6) == nullptr) {
        return;
    }
    // updateVisibility does not touch rollout 7, so its first state has to be set here.
    setRolloutShown(7, mRenderer.getSettings().getProperty(SystemSettingId::DEVEL_ENABLE).asBool());
    // The System tab lists System Settings, Frame Buffer, About, then Distributed Rendering.
    for (const int id : {16, 17, 19, 18}) {
        setRolloutShown(id, true);
    }
    // Comes last, after the fixed rollouts, and fills the three slots, which are all still empty
    // (-1).
    updateVisibility();
}

// The range check comes before the cast to size_t, which would turn a negative id into a huge
// index.
const RolloutRow& TabManager::row(const int rolloutId) {
    if (rolloutId < 0 || rolloutId >= ROLLOUT_COUNT) {
        TULMAR_STOP();
    }
    return ROLLOUTS[size_t(rolloutId)];
}

// Turns a solver value into a rollout id, for example 4 into 8 (UHD Cache) and 5 into 9 (4K
// Cache). Values outside 0 to 5 stop with an error and do not return -1, which is kept for valid
// solvers without a rollout.
int TabManager::solverRolloutId(const int solver) {
    // Solvers 0 and 1 have no settings rollout of their own.
    constexpr std::array<int, 6> rollouts{-1, -1, 10, 13, 8, 9};
    if (solver < 0 || solver >= int(rollouts.size())) {
        TULMAR_STOP();
    }
    return rollouts[size_t(solver)];
}

// Only builds the object and leaves it to the caller, without adding it to the dialog.
// setRolloutShown passes it on to addRollout.
std::unique_ptr<IRollout> TabManager::createRollout(const int rolloutId) {
    MaxSettings& settings = mRenderer.getSettings();
    switch (rolloutId) {
    case 0:
        return std::make_unique<MainRollout>(mRenderer);
    case 1:
        return std::make_unique<EnvironmentRollout>(settings);
    case 2:
        return std::make_unique<PostProcessingRollout>(settings);
    case 3:
        return std::make_unique<BloomGlareRollout>(settings);
    case 4:
        return std::make_unique<CameraRollout>(settings);
    case 5:
        return std::make_unique<PerformanceRolloutSticky>(settings);
    case 6:
        return std::make_unique<PerformanceRollout>(settings);
    case 7:
        return std::make_unique<DevelRollout>(settings, this);
    case 8:
        return std::make_unique<UhdCacheRollout>(settings);
    case 9:
        return std::make_unique<FourKCacheRollout>(settings);
    case 10:
        return std::make_unique<PhotonMapRollout>(settings);
    case 11:
        return std::make_unique<PpmRollout>(settings);
    case 12:
        return std::make_unique<VcmRollout>(settings);
    case 13:
        return std::make_unique<VplRollout>(settings);
    case 14:
        return std::make_unique<ProgressiveVplRollout>(settings);
    case 15:
        return std::make_unique<CausticsRollout>(settings);
    case 16:
        return std::make_unique<SystemRollout>(settings, mDialog, *this);
    case 17:
        return std::make_unique<FramebufferRollout>(settings);
    case 18:
        return std::make_unique<DrRollout>(settings);
    case 19:
        return std::make_unique<AboutRollout>(settings);
    default:
        return std::make_unique<PlainRollout>(settings, row(rolloutId));
    }
}

// Slot addresses are translated first, which gives a negative number two meanings: an address
// before the translation, an empty slot after it. The check for negative ids therefore has to
// follow the translation.
void TabManager::setRolloutShown(int rolloutId, const bool shown) {
    if (rolloutId == PRIMARY_SOLVER_SLOT) {
        rolloutId = mPrimarySolverRollout;
    } else if (rolloutId == SECONDARY_SOLVER_SLOT) {
        rolloutId = mSecondarySolverRollout;
    } else if (rolloutId == ENGINE_SLOT) {
        rolloutId = mEngineRollout;
    }
    if (rolloutId < 0) {
        return;
    }
    // Comparing with what is present makes repeated calls harmless: showing a rollout twice
    // neither builds a second one nor resets the first.
    const bool present = mDialog.rollout(rolloutId) != nullptr;
    if (shown && !present) {
        mDialog.addRollout(createRollout(rolloutId));
    } else if (!shown && present) {
        mDialog.removeRollout(rolloutId);
    }
}

// `keep` names a rollout that must survive although this slot gives it up, because another slot
// has just taken it over. Pass -1 when there is none.
void TabManager::switchSlot(int& slot, const int wanted, const int keep) {
    if (wanted == slot) {
        return;
    }
    // An empty slot (-1) must not reach setRolloutShown, where -1 addresses the primary solver's slot.
    if (slot >= 0 && slot != keep) {
        setRolloutShown(slot, false);
    }
    slot = wanted;
    if (slot >= 0) {
        setRolloutShown(slot, true);
    }
}

// Can be called after any change of the settings. Unchanged slots return early from switchSlot, so
// their rollouts are not rebuilt.
void TabManager::updateVisibility() {
    const MaxSettings& settings = mRenderer.getSettings();
    const i32 engine = settings.getProperty(RENDER_ENGINE).asInt();
    // The value is used as an index into the six entries below, so anything else has to stop here.
    if (engine < 0 || engine > 5) {
        TULMAR_STOP();
    }
    constexpr std::array<int, 6> engineRollouts{-1, -1, -1, 12, 14, 11};
    // Engines 3, 4 and 5 lead to rollouts 12, 14 and 11. No solver maps to any of these, so
    // nothing has to be kept.
    switchSlot(mEngineRollout, engineRollouts[size_t(engine)], -1);

    const bool progressive = engine == PROGRESSIVE_ENGINE;
    setRolloutShown(CAUSTICS_ROLLOUT, settings.getProperty(SystemSettingId::DEVEL_ENABLE).asBool() && progressive &&
                                          settings.getProperty(CAUSTICS_SOLVER).asBool());

    const i32 primary = settings.getProperty(PRIMARY_SOLVER).asInt();
    const i32 secondary = settings.getProperty(SECONDARY_SOLVER).asInt();
    // Both values are translated whatever the engine is, so a solver outside 0 to 5 stops even
    // when no solver rollout would be shown.
    const int primaryRollout = solverRolloutId(primary);
    const int secondaryRollout = solverRolloutId(secondary);
    // Only path tracing and virtual point lights hand the later bounces to a second solver.
    const bool hasSecondary = progressive && (primary == 1 || primary == 3) && secondary != primary;
    // The secondary slot goes first. When primary 3 with secondary 4 becomes primary 1 with
    // secondary 3, this line hides 8 and records 13; the next one empties the primary slot but
    // keeps 13. In the opposite order, going from primary 1 with secondary 3 to primary 3 with
    // secondary 4 would hide the 13 that the primary slot had just claimed.
    switchSlot(mSecondarySolverRollout, hasSecondary ? secondaryRollout : -1, -1);
    switchSlot(mPrimarySolverRollout, progressive ? primaryRollout : -1, mSecondarySolverRollout);

    // Runs once the set of rollouts is settled, so that newly added ones are updated as well.
    for (const auto& [id, entry] : mDialog.rollouts()) {
        entry.first->requestEnabledUpdate();
    }
}

void TabManager::exportScreenshots(const Io::Path& folder) {
    MaxSettings& settings = mRenderer.getSettings();
    // The guards are shared pointers because the queued lambda copies them: they outlive this
    // function and last as long as the lambda does.
    const SharedPtr<SettingsGuard> caustics = makeShared<SettingsGuard>(settings, CAUSTICS_SOLVER, Property(true));
    const SharedPtr<SettingsGuard> fourK = makeShared<SettingsGuard>(settings, SECONDARY_SOLVER, Property(i32(5)));
    // Lets the dialog follow the two values set above before the export is queued. The caustics
    // and 4K Cache rollouts still depend on the other conditions checked there.
    updateVisibility();
    VantorRendParamDlg* const dialog = &mDialog;
    // The lambda captures the dialog and this token but not the manager, and looks at the token
    // before it touches the dialog.
    const WeakPtr<const bool> alive = mDialog.lifetime();
    executeInMainThread(
        [dialog, alive, folder, caustics, fourK] {
            // The Render Setup window may have closed meanwhile.
            if (alive.lock() == nullptr) {
                return;
            }
            // Exceptions are caught and reported here, so none leaves the queued call.
            try {
                exportSettingsJson(*dialog, folder);
            } catch (...) {
                reportInternalError(std::current_exception());
            }
        },
        MAIN_THREAD_QUEUED);
}

} // namespace Tulmar::Vantor
