#pragma once

#include "VantorMaxUtils/Common/ExcludeListDlgProc.h"

namespace Tulmar::Vantor {

/// The procedure of the ambient-occlusion map's rollout: the exclude list's button (opening the include/exclude
/// dialog, its caption summarising the list) and pick button, and the tooltips.
class AoTexDlgProc : public ExcludeListDlgProc {
public:
    AoTexDlgProc();

    void initTooltips(IParamMap2* map) override;
};

/// The one procedure of the map's rollouts.
AoTexDlgProc& aoTexDlgProc();

} // namespace Tulmar::Vantor
