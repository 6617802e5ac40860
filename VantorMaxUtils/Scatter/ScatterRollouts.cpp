/*
 * Links the scatter object to its rollout dialogs. scatterDlgProc maps a rollout id to one static
 * procedure; the functions that switch, repaint or refresh rollouts fetch theirs through it and
 * touch it only while it is attached. The conversion prompt and the lister call stand apart from
 * that and keep no state.
 */
#include "VantorMaxUtils/Scatter/ScatterRollouts.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/HostVersion.h"

#include "tulmarwx/MessageDialog.h"
#include "VantorMaxUtils/Scatter/ScatterDlgProcs.h"

namespace Tulmar::Vantor {

using namespace Scatter;

DlgProcBase& scatterDlgProc(const MapID map) {
    // Function-local statics, so the procedures are built on the first call and not at library
    // load.
    static ObjectsDlgProc<ScatterObject> objects;
    static VantorScatterScatteringDlgProc<ScatterObject> scattering;
    static TransformationsDlgProc<ScatterObject> transformations;
    static ViewportDisplayDlgProc<ScatterObject> viewport;
    static SplineScatteringDlgProc<ScatterObject> splines;
    static SurfaceScatteringDlgProc<ScatterObject> surfaces;
    static VolumeScatteringDlgProc<ScatterObject> volume;
    // The position in this table is the rollout id, so 4, 5 and 6 in activateTypeRollouts, 2 in
    // repaintTransformationsRollout and 0 in refreshObjectsRollout depend on its order.
    DlgProcBase* const procs[] = {&objects, &scattering, &transformations, &viewport, &splines, &surfaces, &volume};
    if (map < 0 || map >= MapID(std::size(procs))) {
        scatterObjectStop(1120);
    }
    return *procs[map];
}

namespace {
/// From this many instances on, a conversion asks first.
constexpr i32 CONFIRM_CONVERSION_COUNT = 250;
constexpr i32 WARNING_ICON = 2;
const Interface_ID VANTOR_FP_INTERFACE_ID(0x0ab39874, 0x00937c45);
} // namespace

bool confirmConversion(const String& displayName, const i32 instanceCount) {
    // 249 instances go ahead without a dialog, 250 bring it up.
    if (instanceCount < CONFIRM_CONVERSION_COUNT) {
        return true;
    }
    const String text = u"Really convert this scatter to 3ds Max objects? It will create up to " +
                        String::fromInt(instanceCount) +
                        u" new scene objects. Converting large number of instances to geometry can slow down or "
                        u"freeze 3ds Max.";
    return Wx::showOkCancelDialog(GetCOREInterface()->GetMAXHWnd(), displayName + u" warning", text, WARNING_ICON);
}

void showScatterLister() {
    FPInterface* fp = GetInterface(RENDERER_CLASS_ID, VANTOR_RENDERER_CLASS_ID, VANTOR_FP_INTERFACE_ID);
    FPInterfaceDesc* desc = fp ? fp->GetDesc() : nullptr;
    // A missing interface, descriptor or function name ends as FP_NO_FUNCTION, so one test covers
    // all three.
    const FunctionID id = desc ? desc->FindFn(L"showListerDialog") : FP_NO_FUNCTION;
    if (id == FP_NO_FUNCTION) {
        return;
    }
    FPParams params;
    FPValue kind;
    kind.Load(TYPE_INT, 2);
    params.params.append(kind);
    fp->Invoke(id, &params);
}

void setRolloutActive(DlgProcBase& dialog, const bool active) {
    dialog.refreshOffLabel(active);
}

void activateTypeRollouts(const int scatterType) {
    struct TypeRollout {
        MapID map;
        int type;
    };
    static constexpr TypeRollout rollouts[] = {
        {5, SCATTER_ON_SURFACES}, {6, SCATTER_IN_VOLUME}, {4, SCATTER_ON_SPLINES}};
    // Checked ahead of the loop, since a type that matches no row would switch every attached type
    // rollout off.
    if (scatterType != SCATTER_ON_SURFACES && scatterType != SCATTER_IN_VOLUME && scatterType != SCATTER_ON_SPLINES) {
        scatterObjectStop(1135);
    }
    for (const TypeRollout& rollout : rollouts) {
        DlgProcBase& proc = scatterDlgProc(rollout.map);
        if (proc.isAttached()) {
            setRolloutActive(proc, rollout.type == scatterType);
        }
    }
}

void repaintTransformationsRollout() {
    DlgProcBase& proc = scatterDlgProc(2);
    if (proc.isAttached() && maxVersionYear() <= 2016) {
        InvalidateRect(proc.windowHandle(), nullptr, TRUE);
    }
}

void refreshObjectsRollout(const TimeValue t) {
    // The cast is valid only while table entry 0 is the ObjectsDlgProc<ScatterObject>.
    auto& objects = static_cast<ObjectsDlgProc<ScatterObject>&>(scatterDlgProc(0));
    if (objects.isAttached()) {
        objects.refreshWeights(t);
    }
}

} // namespace Tulmar::Vantor
