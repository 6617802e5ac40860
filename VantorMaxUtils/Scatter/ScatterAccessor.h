#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The accessor of every scatter parameter that the computation reads: a set value or a changed list reaches
/// the object's change handling, and the rollouts whose enable states depend on it are refreshed.
class ScatterAccessor final : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    void TabChanged(tab_changes change, Tab<PB2Value>* tab, ReferenceMaker* owner, ParamID id, int tabIndex,
                    int count) override;
};

ScatterAccessor& scatterAccessor();

} // namespace Tulmar::Vantor
