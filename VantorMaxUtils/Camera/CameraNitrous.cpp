// The camera's Nitrous display: the icon's edges at a fixed size on screen, the target line, and the cone and the
// range planes as lines with translucent quads.

#include "VantorMaxUtils/Camera/Camera.h"

#if VANTOR_MAX_VERSION >= 2015

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshRenderItem.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Camera/CameraGizmo.h"
#include "VantorMaxUtils/Common/GeomObjectDisplay.h"

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;

namespace {

constexpr float CONE_ALPHA = 0.1f;
constexpr float RANGE_ALPHA = 0.05f;
/// The material of the translucent items' handles.
const AColor TRANSLUCENT_MATERIAL(1.f, 1.f, 1.f, 0.5f);

/// The icon's visible edges in the node's colour, left out of the view through the camera; hit-tested as the box
/// around the icon.
class IconItem final : public Utilities::NoScaleMeshEdgeRenderItem, public CustomItemBase {
public:
    // The box is copied into the item, and mBox is declared before mBoxItem so that the mesh
    // exists when its address is handed over.
    IconItem(Mesh* icon, const Mesh& box, INode* owner)
        : NoScaleMeshEdgeRenderItem(icon)
        , mOwner(owner)
        , mBox(box)
        , mBoxItem(&mBox) {}

    void Realize(DrawContext& dc) override {
        // Display and HitTest make the same test, so in the view through this camera the icon is
        // neither prepared, drawn nor clickable.
        if (isOwnersView(dc, mOwner)) {
            return;
        }
        if (updateColor(dc)) {
            SetColor(AColor(*cachedColor()));
        }
        NoScaleMeshEdgeRenderItem::Realize(dc);
    }
    void Display(DrawContext& dc) override {
        if (!isOwnersView(dc, mOwner)) {
            NoScaleMeshEdgeRenderItem::Display(dc);
        }
    }
    void HitTest(HitTestContext&, DrawContext& dc) override {
        // The base class prepares only the edges, so the box is realized here, right before it is
        // drawn for the hit test.
        if (!isOwnersView(dc, mOwner)) {
            mBoxItem.Realize(dc);
            mBoxItem.Display(dc);
        }
    }

private:
    INode* mOwner;
    Mesh mBox;
    Utilities::MeshRenderItem mBoxItem;
};

/// A quad drawn translucently, through a handle of the shaded group with a half-transparent white material.
void addTranslucentQuad(IRenderItemContainer& items, const Mesh& quad, const AColor& color, const bool followsNode) {
    auto* item = new MeshRenderItem(quad, color, nullptr);
    item->setFollowsNodeState(followsNode);
    CustomRenderItemHandle handle;
    // Both handles are initialized before anything is set on them, and the item gets its material
    // only once that is complete.
    handle.Initialize();
    handle.SetCustomImplementation(item);
    handle.SetVisibilityGroup(RenderItemVisible_Shaded);
    SolidColorMaterialHandle material;
    material.Initialize();
    material.SetColor(TRANSLUCENT_MATERIAL);
    handle.SetCustomMaterial(material);
    items.AddRenderItem(handle);
}

} // namespace

// Rebuilds the meshes that UpdatePerNodeItems draws afterwards: the icon's render data, the cone's
// quad and the quads of the shown ranges. The first mesh that cannot be prepared ends it with
// false.
bool Camera::PrepareDisplay(const UpdateDisplayContext& context) {
    const TimeValue t = context.GetDisplayTime();
    GenerateMeshRenderItemsContext meshContext;
    if (!prepareMesh(mIcon, meshContext)) {
        return false;
    }
    INode* node = getCameraNode();
    // The cone's quad needs a target. UpdatePerNodeItems draws it only for a node with a target
    // too, so it does not ask for a quad that was never built on that account.
    if (node && node->GetTarget()) {
        const std::array<Point3, 4> corners = getConeCorners(node, t);
        buildQuadMesh(corners.data(), 4, mConeQuad);
        if (!prepareMesh(mConeQuad, meshContext)) {
            return false;
        }
    }
    // The range quads are rebuilt for the display time on each call, because their distances are
    // read from the block at that time.
    for (RangeQuads* ranges : shownRanges(t)) {
        buildRangeQuads(*ranges, t);
        for (Mesh& quad : ranges->quads) {
            if (!prepareMesh(quad, meshContext)) {
                return false;
            }
        }
    }
    return true;
}

bool Camera::UpdatePerNodeItems(const UpdateDisplayContext& context, UpdateNodeContext& nodeContext,
                                IRenderItemContainer& items) {
    INode* node = nodeContext.GetNode();
    if (!node) {
        return false;
    }
    // The old items go before the mDisplayed test, so a camera that is switched off leaves nothing
    // of its last display behind.
    items.ClearAllRenderItems();
    if (!mDisplayed) {
        return true;
    }
    const TimeValue t = context.GetDisplayTime();
    addCustomRenderItem(items, new IconItem(&mIcon, iconBoxMesh(), node));
    drawTargetLine(items);
    const Color nodeColor = nodeDisplayColor(node);
    // The cone consists of its lines in the node's full colour and the one quad from
    // PrepareDisplay in the same colour at CONE_ALPHA. Only this quad follows the node's state;
    // the range quads below keep the colour of their range.
    if (node->GetTarget() && isConeShown(node, t)) {
        auto* cone = new LinesRenderItem;
        for (const DisplayLine& line : coneLines(node, t)) {
            cone->AddLineStrip(line.points.data(), AColor(nodeColor), line.points.size(), line.closed);
        }
        addCustomRenderItem(items, cone);
        addTranslucentQuad(items, mConeQuad, AColor(nodeColor.r, nodeColor.g, nodeColor.b, CONE_ALPHA), true);
    }
    for (RangeQuads* ranges : shownRanges(t)) {
        for (const Mesh& quad : ranges->quads) {
            addTranslucentQuad(items, quad, AColor(ranges->color.r, ranges->color.g, ranges->color.b, RANGE_ALPHA),
                               false);
        }
        auto* planes = new LinesRenderItem;
        // The eight corners form two separate closed loops, 0 to 3 and 4 to 7, without lines
        // between them. The outlines take the node's colour while the quads take the range's own.
        const std::array<Point3, 8> corners = getRangeCorners(t, ranges->nearParam, ranges->farParam);
        planes->AddLineStrip(corners.data(), AColor(nodeColor), 4, true);
        planes->AddLineStrip(corners.data() + 4, AColor(nodeColor), 4, true);
        addCustomRenderItem(items, planes);
    }
    return true;
}

} // namespace Tulmar::Vantor

#endif
