#pragma once

#include "VantorMax/settings/dialogRollouts/TableRollout.h"

namespace Tulmar::Vantor {

// The small rollouts of the Performance tab for the render engines other than the progressive one and for the
// experimental GI solvers; the tab manager shows each only for its engine or solver.

/// "Photon Mapping": a GI solver is photon mapping.
class PhotonMapRollout final : public TableRollout {
public:
    static constexpr int ID = 10;
    explicit PhotonMapRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
};

/// "Progressive Photon Mapping Render Engine".
class PpmRollout final : public TableRollout {
public:
    static constexpr int ID = 11;
    explicit PpmRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
};

/// "[EXPERIMENTAL] Bidirectional Pathtracing/VCM Render Engine".
class VcmRollout final : public TableRollout {
public:
    static constexpr int ID = 12;
    explicit VcmRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

/// "Virtual Point Lights Solver": a GI solver is virtual point lights.
class VplRollout final : public TableRollout {
public:
    static constexpr int ID = 13;
    explicit VplRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
};

/// "Virtual Point Lights Render Engine".
class ProgressiveVplRollout final : public TableRollout {
public:
    static constexpr int ID = 14;
    explicit ProgressiveVplRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
};

/// "Caustics solver settings", in a development environment with the caustics solver on.
class CausticsRollout final : public TableRollout {
public:
    static constexpr int ID = 15;
    explicit CausticsRollout(MaxSettings& settings)
        : TableRollout(settings, ID) {}

private:
    void initParamsDlg() override;
    void updateEnabledStates() override;
};

} // namespace Tulmar::Vantor
