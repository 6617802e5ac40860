// The light's legacy viewport display: the emitter mesh, the direction gizmo (rays or the IES web), the target
// line, the hit test and the bounding boxes.

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshEdgeItem.h"
#include "VantorMaxShared/MeshRenderItem.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Common/LegacyPick.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightIes.h"

#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

// The azimuths are placed 30 degrees apart by a literal in iesWebLines(), so this count times that
// step must stay 360 for the web to close evenly.
constexpr int WEB_AZIMUTHS = 12;
/// The longest polyline the web sends at once; the next piece starts at the last point of the one before.
constexpr size_t WEB_PIECE = 32;

// The unit direction stretched by the profile's value there times `scale`, in the light's local
// space. A vertical angle of 90 degrees lands in the XY plane, one of 180 on +Z.
Point3 webPoint(const Io::IesLight& profile, const float verticalDegrees, const float azimuthDegrees,
                const float scale) {
    constexpr float DEG = std::numbers::pi_v<float> / 180.f;
    // The profile's 0 degrees points down the light's -Z.
    const float theta = (180.f - verticalDegrees) * DEG;
    const float phi = azimuthDegrees * DEG;
    const Point3 dir(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    return dir * (profile.value(Dir(dir.x, dir.y, dir.z)) * scale);
}

} // namespace

std::vector<DisplayLine> iesWebLines(const Io::IesLight& profile, const float diagonal, const float gizmoSize) {
    std::vector<DisplayLine> lines;
    const float largest = profile.maxValue();
    // Without a positive maximum the scale below would divide by zero, and without angles there is
    // nothing to connect.
    if (largest <= 0.f || profile.verticalAngleCount() == 0) {
        return lines;
    }
    // The strongest value reaches half the shape's diagonal times the gizmo size: with diagonal
    // 20, size 1 and maximum 1000 the scale is 0.01, so the peak is drawn 10 units out.
    const float scale = diagonal * gizmoSize / 2.f / largest;
    const Stack<f32>& angles = profile.verticalAngles();
    for (int k = 0; k < WEB_AZIMUTHS; ++k) {
        std::vector<Point3> azimuth;
        for (const f32 angle : angles) {
            azimuth.push_back(webPoint(profile, angle, 30.f * float(k), scale));
        }
        // Steps by one less than the piece length so that neighbours share a point: 40 angles give
        // points 0 to 31, then 31 to 39. The `start == 0` test lets a profile with a single angle
        // still send its one point.
        for (size_t start = 0; start + 1 < azimuth.size() || start == 0; start += WEB_PIECE - 1) {
            const size_t end = std::min(azimuth.size(), start + WEB_PIECE);
            lines.push_back({std::vector<Point3>(azimuth.begin() + long(start), azimuth.begin() + long(end)), false});
            if (end == azimuth.size()) {
                break;
            }
        }
    }
    for (const f32 angle : angles) {
        DisplayLine ring{{}, true};
        for (int k = 0; k < WEB_AZIMUTHS; ++k) {
            ring.points.push_back(webPoint(profile, angle, 30.f * float(k), scale));
        }
        lines.push_back(std::move(ring));
    }
    return lines;
}

// Reads the raw parameters, since the sizes the mesh is built from are raised to the minimum and
// could not reveal an empty light. Spheres and disks are judged by width alone.
bool Light::visibleInViewport(const TimeValue t) {
    const LightShape kind = LightShape(pblock->GetInt(LIGHT_SHAPE, t));
    const bool hasHeight = kind == LightShape::RECTANGLE || kind == LightShape::CYLINDER;
    return pblock->GetFloat(LIGHT_WIDTH, t) > LIGHT_MIN_SIZE &&
           (!hasHeight || pblock->GetFloat(LIGHT_HEIGHT, t) > LIGHT_MIN_SIZE);
}

// Builds the lines in local space for both the legacy and the render item display, and as a side
// effect refills gizmoBounds, which GetLocalBoundBox() adds to its box.
std::vector<DisplayLine> Light::gizmoLines(const TimeValue t) {
    loadIesIfNeeded();
    std::vector<DisplayLine> lines;
    if (showsIesWeb()) {
        // localBounds() reports the size of the last mesh built, so the mesh is brought to time
        // `t` first.
        shape->mesh(t);
        const Box3 box = shape->localBounds();
        lines = iesWebLines(*ies, Length(box.pmax - box.pmin), pblock->GetFloat(LIGHT_GIZMO_SIZE, t));
    } else {
        for (const GizmoRay& ray : gizmoRays(t)) {
            lines.push_back({{ray.first, ray.second}, false});
        }
    }
    gizmoBounds.Init();
    for (const DisplayLine& line : lines) {
        for (const Point3& point : line.points) {
            gizmoBounds += point;
        }
    }
    return lines;
}

// Display() calls this to draw the gizmo lines and HitTest() to collect hits on them, so what can
// be picked matches what is seen.
void Light::drawLegacy(const TimeValue t, INode* node, ViewExp* vpt) {
    GraphicsWindow* gw = vpt->getGW();
    Matrix3 tm = node->GetObjectTM(t);
    updateArea(t, tm);
    gw->setTransform(tm);
    const bool on = pblock->GetInt(LIGHT_ON, t) != 0;
    const Color lineColor = nodeIconColor(node, on);
    gw->setColor(LINE_COLOR, Point3(lineColor.r, lineColor.g, lineColor.b));
    std::vector<DisplayLine> lines = gizmoLines(t);
    drawDisplayLines(gw, lines);
}

int Light::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (!node || !vpt || !visibleInViewport(t)) {
        return 0;
    }
    GraphicsWindow* gw = vpt->getGW();
    const bool on = pblock->GetInt(LIGHT_ON, t) != 0;
    Point3 meshColor(0.f, 0.f, 0.f);
    if (node->Selected()) {
        const Color selected(GetUIColor(COLOR_SELECTION));
        meshColor = Point3(selected.r, selected.g, selected.b);
    } else if (node->IsFrozen()) {
        const Color frozen(GetUIColor(COLOR_FREEZE));
        meshColor = Point3(frozen.r, frozen.g, frozen.b);
    } else if (on) {
        meshColor = displayColor(t);
    }
    Matrix3 tm = node->GetObjectTM(t);
    gw->setTransform(tm);
    // Material and render limits belong to the shared graphics window, so both are put back after
    // the mesh is drawn and before the lines are.
    const Material saved = *gw->getMaterial();
    Material material = saved;
    material.Kd = meshColor;
    gw->setMaterial(material);
    const DWORD limits = gw->getRndLimits();
    if (pblock->GetInt(LIGHT_VIEWPORT_WIREFRAME, t) != 0) {
        gw->setRndLimits((limits & ~(GW_ILLUM | GW_FLAT)) | GW_WIREFRAME);
    }
    ::Mesh& mesh = const_cast<::Mesh&>(shape->mesh(t));
    mesh.render(gw, gw->getMaterial(), nullptr, 0);
    gw->setRndLimits(limits);
    gw->setMaterial(saved);
    drawLegacy(t, node, vpt);
    drawLegacyTargetLine(gw, node, t, 1.f);
    return 0;
}

int Light::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (!node || !vpt || !p || !visibleInViewport(t)) {
        return 0;
    }
    GraphicsWindow* gw = vpt->getGW();
    const LegacyPick pick(gw, type, crossing, p);
    drawLegacy(t, node, vpt);
    bool hit = gw->checkHitCode() != 0;
    if (!hit && hitTestTargetLine(gw, node, t, 1.f)) {
        // A hit on the line takes the light and its target together.
        node->SetTargetNodePair(1);
        hit = true;
    }
    if (!hit) {
        if (pblock->GetInt(LIGHT_VIEWPORT_WIREFRAME, t) != 0) {
            gw->setRndLimits((pick.limits() | GW_PICK | GW_WIREFRAME) & ~GW_ILLUM);
        }
        Matrix3 tm = node->GetObjectTM(t);
        gw->setTransform(tm);
        ::Mesh& mesh = const_cast<::Mesh&>(shape->mesh(t));
        // mesh.select() takes a pointer to a modifiable region while `pick` is const, hence the
        // copy. TRUE lets it stop at the first hit.
        HitRegion region = pick.region;
        hit = mesh.select(gw, gw->getMaterial(), &region, TRUE) != FALSE;
    }
    return hit ? 1 : 0;
}

// Joins the emitter, the gizmo lines and the target line in local space. The mesh is built first
// because localBounds() reads its size.
void Light::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp*, Box3& box) {
    shape->mesh(t);
    box = shape->localBounds();
    if (!gizmoBounds.IsEmpty()) {
        box += gizmoBounds;
    }
    if (node) {
        if (INode* target = node->GetTarget()) {
            // The target lies on the local -Z axis, so at distance 100 the box grows to (0, 0,
            // -100) and takes in the end of the line.
            box += Point3(0.f, 0.f, -distanceToTarget(node, target, t));
        }
    }
}

void Light::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    GetLocalBoundBox(t, node, vpt, box);
    if (node) {
        // The result is the axis-aligned box around the transformed local box, so for a rotated
        // node it can be larger than the light itself.
        box = box * node->GetObjectTM(t);
    }
}

#if VANTOR_MAX_VERSION >= 2015
// Splits the display in two: edges, gizmo and target line go straight to the node's items, while
// the solid mesh is kept in meshItems for UpdatePerViewItems() to add view by view.
bool Light::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                               MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                               MaxSDK::Graphics::IRenderItemContainer& items) {
    using namespace MaxSDK::Graphics;
    INode* node = nodeContext.GetNode();
    if (!node) {
        return false;
    }
    items.ClearAllRenderItems();
    const TimeValue t = context.GetDisplayTime();
    Matrix3 tm = node->GetObjectTM(t);
    updateArea(t, tm);
    if (!visibleInViewport(t)) {
        // Without this, a light shrunk to nothing would still show its former solid mesh through
        // UpdatePerViewItems().
        meshItems.ClearAllRenderItems();
        return true;
    }
    const bool wireframe = pblock->GetInt(LIGHT_VIEWPORT_WIREFRAME, t) != 0;
    IParamBlock2* block = pblock;
    // Reads the on/off state whenever it is called, for the time it is given, instead of fixing it
    // here. The block pointer is captured by value because the items that receive the function
    // stay after this call.
    const auto lineColor = [block](INode* drawn, const TimeValue at) {
        return nodeIconColor(drawn, block->GetInt(LIGHT_ON, at) != 0);
    };
    const ::Mesh& mesh = shape->mesh(t);
    auto* edges = new MeshEdgeItem(mesh);
    edges->setColorFunction(lineColor);
    addCustomRenderItem(items, edges, wireframe ? RenderItemVisible_Wireframe : RenderItemVisible_Shaded,
                        {&Utilities::MeshEdgeConsolidationStrategy::GetInstance(), &edgeLinesKey});
    auto* gizmo = new LinesRenderItem;
    gizmo->setColorFunction(lineColor);
    for (const DisplayLine& line : gizmoLines(t)) {
        gizmo->AddLineStrip(line.points.data(), AColor(1.f, 1.f, 0.f), line.points.size(), line.closed);
    }
    addCustomRenderItem(items, gizmo, RenderItemVisible_Gizmo,
                        {&Utilities::SplineConsolidationStrategy::GetInstance(), &gizmoLinesKey});
    drawTargetLine(items);
    if (!wireframe) {
        // The solid mesh: the light's colour while it is on or selected, the freeze colour when frozen, else black.
        Point3 color(0.f, 0.f, 0.f);
        if (node->Selected() || pblock->GetInt(LIGHT_ON, t) != 0) {
            color = displayColor(t);
        } else if (node->IsFrozen()) {
            const Color frozen(GetUIColor(COLOR_FREEZE));
            color = Point3(frozen.r, frozen.g, frozen.b);
        }
        auto* solid = new MeshRenderItem(mesh, AColor(color.x, color.y, color.z, 1.f), node);
        solid->setFollowsNodeState(false);
        meshItems.ClearAllRenderItems();
        addCustomRenderItem(meshItems, solid);
    }
    return true;
}

bool Light::UpdatePerViewItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                               MaxSDK::Graphics::UpdateNodeContext&, MaxSDK::Graphics::UpdateViewContext& viewContext,
                               MaxSDK::Graphics::IRenderItemContainer& items) {
    items.ClearAllRenderItems();
    ViewExp* view = viewContext.GetView();
    // Wireframe views and lights set to wireframe get no solid mesh; the edges and gizmo from
    // UpdatePerNodeItems() are not affected.
    if (!view || view->IsWire() || pblock->GetInt(LIGHT_VIEWPORT_WIREFRAME, context.GetDisplayTime()) != 0) {
        return true;
    }
    for (size_t i = 0; i < meshItems.GetNumberOfRenderItems(); ++i) {
        items.AddRenderItem(meshItems.GetRenderItem(i));
    }
    return true;
}
#endif

} // namespace Tulmar::Vantor
