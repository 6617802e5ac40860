// How the camera draws itself in the legacy viewports, is hit and is bounded: the icon keeps its size on screen, the
// cone and the range planes follow the camera's view.

#include "VantorMaxUtils/Camera/Camera.h"

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxUtils/Camera/CameraGizmo.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// The icon is this many world widths of the viewport wide at iconSize 1, times the non-scaling object size.
constexpr float ICON_VIEW_FRACTION = 1.f / 360.f;
// Pixel tolerance around the click for MakeHitRegion. The icon box and the target line are tested
// with the same region, so it applies to both.
constexpr int HIT_EPSILON = 4;
/// The render limits of the translucent fills: lit, transparent, in the transparent pass, constant shaded.
constexpr DWORD FILL_LIMITS = GW_ILLUM | GW_TRANSPARENCY | GW_TRANSPARENT_PASS | GW_CONSTANT;
// Stops the build if the SDK's flag values ever combine to something else.
static_assert(FILL_LIMITS == 0x460002);
constexpr float CONE_FILL_OPACITY = 0.1f;
constexpr float RANGE_FILL_OPACITY = 0.05f;

/// Fills the quad translucently in `color`, keeping the window's Z-buffer flag; the window's material and limits
/// come back afterwards.
void fillQuad(GraphicsWindow& gw, Mesh& quad, const Color& color, const float opacity) {
    // A copy rather than the pointer, because rendering with another material changes what the
    // window holds, and the old values are needed for the restore at the end.
    const Material saved = *gw.getMaterial();
    const DWORD limits = gw.getRndLimits();
    Material material = saved;
    material.Kd = Point3(color.r, color.g, color.b);
    material.opacity = opacity;
    // Only the Z-buffer bit survives from the window's limits, so a wireframe mode set on the
    // viewport doesn't carry over to the fill.
    gw.setRndLimits((limits & GW_Z_BUFFER) | FILL_LIMITS);
    quad.render(&gw, &material, nullptr, 0);
    gw.setRndLimits(limits);
    gw.setMaterial(saved);
}

// Corners must run around the quad in order, as planeCorners writes them; the TRUE joins the last
// one back to the first. The local copy is there because polyline takes a non-const array.
void drawClosed(GraphicsWindow& gw, const Point3* corners) {
    Point3 points[4] = {corners[0], corners[1], corners[2], corners[3]};
    gw.polyline(4, points, nullptr, TRUE, nullptr);
}

} // namespace

// The display interface is offered first; an id it doesn't answer goes on to the base class.
BaseInterface* Camera::GetInterface(const Interface_ID id) {
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return PluginTemplate::GetInterface(id);
}

// Box around the icon in the icon's own space, so it has to be tested under iconTransform. Picking
// against it lets a click between the icon's wires count as a hit.
Mesh Camera::iconBoxMesh() {
    Mesh box;
    const Box3 bounds = mIcon.getBoundingBox();
    buildBoxMesh(
        AxisBox(Pos(bounds.pmin.x, bounds.pmin.y, bounds.pmin.z), Pos(bounds.pmax.x, bounds.pmax.y, bounds.pmax.z)),
        box);
    return box;
}

// Keeps the node's position and rotation but replaces its scale with one that follows the view.
// With iconSize and the non-scaling size both 1, a viewport 720 world units wide at the camera
// gives size 2, so zooming out enlarges the icon in the world and its screen size stays put.
Matrix3 Camera::iconTransform(const TimeValue t, INode* node, ViewExp* vpt) {
    Matrix3 tm = node->GetObjectTM(t);
    tm.NoScale();
    tm.Orthogonalize();
    const float size = vpt->GetVPWorldWidth(tm.GetTrans()) * ICON_VIEW_FRACTION * vpt->NonScalingObjectSize() *
                       pblock->GetFloat(CAM_ICON_SIZE, t);
    // The scale stands on the left so that it acts in icon space first; on the right it would also
    // scale the camera's position.
    return ScaleMatrix(Point3(size, size, size)) * tm;
}

// Lines in the node's object space, the far rectangle first. An orthographic camera adds a second
// rectangle and four parallel edges, six entries in all; otherwise four edges run from the
// camera's origin, which makes five.
std::vector<DisplayLine> Camera::coneLines(INode* node, const TimeValue t) {
    const std::array<Point3, 4> corners = getConeCorners(node, t);
    std::vector<DisplayLine> lines{{{corners.begin(), corners.end()}, true}};
    if (IsOrtho()) {
        std::array<Point3, 4> origin = corners;
        // Same width and height as the far rectangle, moved to the camera's own plane, since an
        // orthographic view doesn't narrow towards the camera.
        for (Point3& corner : origin) {
            corner.z = 0.f;
        }
        lines.push_back({{origin.begin(), origin.end()}, true});
        for (int i = 0; i < 4; ++i) {
            lines.push_back({{origin[i], corners[i]}, false});
        }
    } else {
        for (const Point3& corner : corners) {
            lines.push_back({{Point3(0.f, 0.f, 0.f), corner}, false});
        }
    }
    return lines;
}

// The pointers refer to members of this camera, so they must not outlive it. The clip range needs
// clipping itself enabled as well as its display flag.
std::vector<Camera::RangeQuads*> Camera::shownRanges(const TimeValue t) {
    std::vector<RangeQuads*> shown;
    if (pblock->GetInt(CAM_SHOW_ENVIRO_RANGES, t) != 0) {
        shown.push_back(&mEnviroQuads);
    }
    if (pblock->GetInt(CAM_SHOW_CLIP_RANGE, t) != 0 && pblock->GetInt(CAM_ENABLE_CLIPPING, t) != 0) {
        shown.push_back(&mClipQuads);
    }
    return shown;
}

// Corners 0 to 3 are the near plane and 4 to 7 the far one, matching getRangeCorners.
void Camera::buildRangeQuads(RangeQuads& ranges, const TimeValue t) {
    const std::array<Point3, 8> corners = getRangeCorners(t, ranges.nearParam, ranges.farParam);
    buildQuadMesh(corners.data(), 4, ranges.quads[0]);
    buildQuadMesh(corners.data() + 4, 4, ranges.quads[1]);
}

// Expects the window transform to be the node's object matrix already, as Display leaves it. The
// outlines are drawn in any viewport driver, the fills only under Nitrous.
void Camera::drawRanges(GraphicsWindow& gw, const TimeValue t) {
    for (RangeQuads* ranges : shownRanges(t)) {
        const std::array<Point3, 8> corners = getRangeCorners(t, ranges->nearParam, ranges->farParam);
        gw.setColor(LINE_COLOR, ranges->color.r, ranges->color.g, ranges->color.b);
        drawClosed(gw, corners.data());
        drawClosed(gw, corners.data() + 4);
        if (isNitrousActive()) {
            buildRangeQuads(*ranges, t);
            for (Mesh& quad : ranges->quads) {
                fillQuad(gw, quad, ranges->color, RANGE_FILL_OPACITY);
            }
        }
    }
}

int Camera::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (node == nullptr || vpt == nullptr) {
        return 0;
    }
    // Comes before the next test, so the target distance is refreshed even when nothing is drawn,
    // for instance in the view that looks through this camera.
    UpdateTargDistance(t, node);
    if (vpt->GetViewNode() == node || !mDisplayed) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    const DWORD limits = gw->getRndLimits();
    gw->setTransform(iconTransform(t, node, vpt));
    gw->setRndLimits(GW_WIREFRAME | GW_EDGES_ONLY | (limits & GW_Z_BUFFER));
    const Color color = legacyDisplayColor(node);
    gw->setColor(LINE_COLOR, color.r, color.g, color.b);
    mIcon.render(gw, nullptr, nullptr, 0);
    // Icon drawing needed wireframe limits; the lines and planes below use the viewport's own
    // again.
    gw->setRndLimits(limits);
    const Matrix3 tm = node->GetObjectTM(t);
    gw->setTransform(tm);
    // The length of the matrix's Z row is the node's scale along its view axis, 1 for an unscaled
    // node.
    drawLegacyTargetLine(gw, node, t, tm.GetRow(2).Length());
    if (node->GetTarget() != nullptr && isConeShown(node, t)) {
        // Set again so that the cone doesn't depend on the colour the target line leaves behind.
        gw->setColor(LINE_COLOR, color.r, color.g, color.b);
        std::vector<DisplayLine> lines = coneLines(node, t);
        drawDisplayLines(gw, lines);
        if (!vpt->IsWire() && isNitrousActive()) {
            const std::array<Point3, 4> corners = getConeCorners(node, t);
            buildQuadMesh(corners.data(), 4, mConeQuad);
            fillQuad(*gw, mConeQuad, color, CONE_FILL_OPACITY);
        }
    }
    drawRanges(*gw, t);
    return 0;
}

int Camera::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (node == nullptr || vpt == nullptr || p == nullptr) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    const DWORD limits = gw->getRndLimits();
    HitRegion region;
    MakeHitRegion(region, type, crossing, HIT_EPSILON, p);
    // GW_PICK turns the following draw calls into hit tests, for which lighting is of no use.
    gw->setRndLimits((limits | GW_PICK) & ~GW_ILLUM);
    gw->setTransform(iconTransform(t, node, vpt));
    Mesh box = iconBoxMesh();
    // Whether the first hit ends the test or not, the answer is the same.
    int hit = box.select(gw, nullptr, &region, TRUE) ? 1 : 0;
    // The target line is tried only when the icon box was missed, and under the object matrix
    // instead of the icon's.
    if (!hit) {
        const Matrix3 tm = node->GetObjectTM(t);
        gw->setTransform(tm);
        gw->setHitRegion(&region);
        if (hitTestTargetLine(gw, node, t, tm.GetRow(2).Length())) {
            // 3ds Max takes the camera and its target as one hit.
            node->SetTargetNodePair(1);
            hit = 1;
        }
    }
    gw->setRndLimits(limits);
    return hit;
}

void Camera::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    // Without a node or a view there is no icon scale to work out, so the unscaled icon box is the
    // answer.
    if (node == nullptr || vpt == nullptr) {
        box = mIcon.getBoundingBox();
        return;
    }
    UpdateTargDistance(t, node);
    Matrix3 iconTm = iconTransform(t, node, vpt);
    // GetWorldBoundBox applies the node's position afterwards; left in here, it would count twice.
    iconTm.NoTrans();
    box = mIcon.getBoundingBox(&iconTm);
    if (INode* const target = node->GetTarget()) {
        // The camera looks down its local -Z, so the end of the target line lies there.
        box += Point3(0.f, 0.f, -distanceToTarget(node, target, t));
        if (isConeShown(node, t)) {
            for (const Point3& corner : getConeCorners(node, t)) {
                box += corner;
            }
        }
    }
}

void Camera::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    box = transformBox(local, node != nullptr ? node->GetObjectTM(t) : Matrix3());
}

} // namespace Tulmar::Vantor
