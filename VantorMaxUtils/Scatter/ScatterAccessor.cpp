/*
 * Reacts when a scatter parameter is set or one of its lists changes length. Both entry points
 * find the scatter object behind the parameter block, pass the change to its `onParamChanged`, and
 * then refresh the rollouts that depend on the parameter. Owners of another class are ignored.
 */
#include "VantorMaxUtils/Scatter/ScatterAccessor.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"
#include "VantorMaxUtils/Scatter/ScatterRollouts.h"

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

// The class ID is compared before the cast, because `static_cast` checks nothing itself. Callers
// must handle the null result.
ScatterObject* scatterOf(ReferenceMaker* owner) {
    return owner && owner->ClassID() == SCATTER_CLASS_ID ? static_cast<ScatterObject*>(owner) : nullptr;
}

} // namespace

void ScatterAccessor::Set(PB2Value&, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) {
    ScatterObject* scatter = scatterOf(owner);
    if (!scatter) {
        return;
    }
    IParamBlock2* block = scatter->getParamBlock();
    if (id == SP_SURFACE_TYPE || id == SP_INSTANCES_USE_DENSITY || id == SP_INSTANCES_USE_DENSITY_VOLUME) {
        block->GetDesc()->InvalidateUI();
    }
    // A parameter map exists only while the rollouts are open, so a type set without them skips
    // the switch.
    if (id == SP_SCATTER_TYPE && block->GetMap(0)) {
        activateTypeRollouts(scatter->params().readValidatedInt(SP_SCATTER_TYPE, t).value_or(SCATTER_ON_SURFACES));
        block->GetDesc()->InvalidateUI();
    }
    scatter->onParamChanged(id, t);
    if (id == SP_SCALE_MAP) {
        repaintTransformationsRollout();
    }
    if (id == SP_SCATTER_TYPE || id == SP_INSTANCES_USE_DENSITY || id == SP_INSTANCES_USE_DENSITY_VOLUME ||
        id == SP_SURFACE_TYPE) {
        refreshObjectsRollout(t);
    }
}

void ScatterAccessor::TabChanged(const tab_changes change, Tab<PB2Value>*, ReferenceMaker* owner, const ParamID id,
                                 int, int) {
    ScatterObject* scatter = scatterOf(owner);
    if (!scatter || (change != tab_append && change != tab_delete && change != tab_set_count)) {
        return;
    }
    // The callback passes no time, so the current scene time is used.
    const TimeValue t = GetCOREInterface()->GetTime();
    scatter->onParamChanged(id, t);
    if (id == SP_DISTRIBUTION_DENSITY || id == SP_SCATTERED_FREQUENCY) {
        refreshObjectsRollout(t);
    }
}

ScatterAccessor& scatterAccessor() {
    // One stateless instance can serve all scatter objects, since `owner` identifies the object.
    static ScatterAccessor accessor;
    return accessor;
}

} // namespace Tulmar::Vantor
