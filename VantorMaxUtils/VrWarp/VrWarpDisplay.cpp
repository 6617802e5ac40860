// The warp's Nitrous display: its icon, and the line to its target camera while it is selected.

#include "VantorMaxUtils/VrWarp/VrWarpObject.h"

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"

namespace Tulmar::Vantor {

BaseInterface* VrWarpObject::GetInterface(const Interface_ID id) {
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return PluginTemplate::GetInterface(id);
}

#if VANTOR_MAX_VERSION >= 2015

namespace {

using namespace MaxSDK::Graphics;

/// The icon at the size of its update; its lines are rebuilt at every realisation, since the line to the target
/// camera follows the selection and both nodes without an update of the warp. The warp is found again by its handle:
/// the viewport may still draw the item after the warp is gone.
class WarpIconItem final : public LinesRenderItem {
public:
    WarpIconItem(VrWarpObject& warp, const float size)
        : mWarp(Animatable::GetHandleByAnim(&warp))
        , mSize(size) {}

    void Realize(DrawContext& dc) override {
        INode* const node = dc.GetCurrentNode();
        if (node == nullptr) {
            return;
        }
        ClearLines();
        const TimeValue t = dc.GetTime();
        INode* camera = nullptr;
        Interval valid = FOREVER;
        auto* const warp = dynamic_cast<VrWarpObject*>(Animatable::GetAnimByHandle(mWarp));
        if (node->Selected() && warp != nullptr && warp->GetParamBlock(0) != nullptr) {
            warp->GetParamBlock(0)->GetValue(WARP_PICK_CAMERA, t, camera, valid);
        }
        if (camera != nullptr) {
            const Point3 line[] = {Point3(0.f, 0.f, 0.f),
                                   camera->GetObjectTM(t).GetTrans() - node->GetObjectTM(t).GetTrans()};
            AddLineStrip(line, AColor(1.f, 1.f, 1.f), 2, false);
        }
        for (const WarpIconLine& line : VrWarpObject::iconLines(mSize)) {
            AddLineStrip(line.points.data(), AColor(1.f, 1.f, 1.f), line.points.size(), line.closed);
        }
        LinesRenderItem::Realize(dc);
    }

private:
    AnimHandle mWarp;
    float mSize;
};

} // namespace

bool VrWarpObject::UpdatePerNodeItems(const UpdateDisplayContext& context, UpdateNodeContext&,
                                      IRenderItemContainer& items) {
    items.ClearAllRenderItems();
    addCustomRenderItem(items, new WarpIconItem(*this, iconSize(context.GetDisplayTime())), RenderItemVisible_Gizmo,
                        {&Utilities::SplineConsolidationStrategy::GetInstance(), &mIconKey});
    return true;
}

#endif

} // namespace Tulmar::Vantor
