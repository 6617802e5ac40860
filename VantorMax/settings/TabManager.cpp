#include "VantorMax/settings/TabManager.h"

#include "tulmar/core/Exception.h"

#include <array>

namespace Tulmar::Vantor {

namespace {

using enum IRollout::Flags;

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

TabManager::TabManager(MaxSettings& settings)
    : mSettings(settings) {}

const RolloutRow& TabManager::row(const int rolloutId) {
    if (rolloutId < 0 || rolloutId >= ROLLOUT_COUNT) {
        TULMAR_STOP();
    }
    return ROLLOUTS[size_t(rolloutId)];
}

int TabManager::solverRolloutId(const int solver) {
    // Solvers 0 and 1 have no settings rollout of their own.
    constexpr std::array<int, 6> rollouts{-1, -1, 10, 13, 8, 9};
    if (solver < 0 || solver >= int(rollouts.size())) {
        TULMAR_STOP();
    }
    return rollouts[size_t(solver)];
}

std::unique_ptr<IRollout> TabManager::createRollout(const int rolloutId) const {
    return std::make_unique<PlainRollout>(mSettings, row(rolloutId));
}

} // namespace Tulmar::Vantor
