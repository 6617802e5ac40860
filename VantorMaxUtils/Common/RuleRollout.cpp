/*
 * Runs a rollout's own rules against its parameter block and switches the controls bound to given
 * parameters.
 */
#include "VantorMaxUtils/Common/RuleRollout.h"

namespace Tulmar::Vantor {

void RuleRollout::Update(const TimeValue t) {
    IParamBlock2* const pb = paramMapParamBlock();
    // Without a block or an open window the rules are skipped.
    if (pb != nullptr && windowHandle() != nullptr) {
        applyRules(*pb, t);
    }
}

void RuleRollout::enableParams(IParamBlock2& pb, const std::initializer_list<ParamID> ids, const bool enable) {
    for (const ParamID id : ids) {
        for (const int control : pb.GetDesc()->GetParamDef(id).ctrl_IDs) {
            setControlEnabled(control, enable);
        }
    }
}

} // namespace Tulmar::Vantor
