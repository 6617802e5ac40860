// The sun's viewport display: its shape, the legacy window's drawing and hit test, the Nitrous item, the bounding
// boxes and the display sphere.

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Common/LegacyPick.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

/// Radians of the disc per unit of "sizeMultiplier" (0.255 degrees, the real sun's angular radius).
constexpr float ANGULAR_RADIUS = 0.0044505894f;
// Radius of the star as a share of the distance: 6 at a distance of 100, with the inner points at
// 3.9.
constexpr float ICON_SCALE = 0.06f;
constexpr float RAY_RATIO = 0.65f;
// Has to be a multiple of 4. The star uses every second point and alternates two radii, so it
// needs an even number of points to close properly.
constexpr int DISC_POINTS = 32;
/// The display sphere is rebuilt when the size moved by at least this much.
constexpr float SIZE_EPSILON = 1e-6f;

// Point 0 lies on the x axis and the points run counter-clockwise: point 8 of 32 is a quarter
// turn, at (0, radius, z).
Point3 circlePoint(const int i, const float radius, const float z) {
    const float angle = 2.f * std::numbers::pi_v<float> * float(i) / float(DISC_POINTS);
    return Point3(std::cos(angle) * radius, std::sin(angle) * radius, z);
}

float discRadius(const float size, const float distance) {
    // Size 1 at distance 100 gives a radius of about 0.445. At the largest size, 64, the angle is
    // about 0.285 radians, so the radius still grows with the size.
    return std::sin((size + SIZE_EPSILON) * ANGULAR_RADIUS) * distance;
}

/// The daylight assembly's world position, which a daylight-driven sun's distance is measured to.
Point3 daylightPoint(INode* node, const TimeValue t) {
    // The parent is used without a test, so call this only after isDaylightDriven has returned
    // true.
    return node->GetParentNode()->GetNodeTM(t).GetTrans();
}

/// The screen-size icon radius of a daylight-driven sun at the node's position.
float screenIconRadius(INode* node, ViewExp* vpt, const TimeValue t) {
    const Point3 at = node->GetNodeTM(t).GetTrans();
    return vpt->GetVPWorldWidth(at) / 360.f * 16.f * vpt->NonScalingObjectSize();
}

} // namespace

// Builds the shape in the node's local space: the disc, 16 spokes and the star, plus three arrow
// lines if asked for. With atOrigin the disc lies at z = 0, otherwise it floats at the given
// distance above the origin, where the star always is.
std::vector<DisplayLine> sunShapeLines(const float distance, const float size, const float iconRadius,
                                       const bool atOrigin, const bool arrow) {
    std::vector<DisplayLine> lines;
    const float radius = discRadius(size, distance);
    const float height = atOrigin ? 0.f : distance;
    DisplayLine disc{{}, true};
    for (int i = 0; i < DISC_POINTS; ++i) {
        disc.points.push_back(circlePoint(i, radius, height));
    }
    const Point3 centre(0.f, 0.f, height);
    for (int i = 0; i < DISC_POINTS; i += 2) {
        lines.push_back({{centre, disc.points[size_t(i)]}, false});
    }
    // The disc goes to the front only now. Moving it earlier would empty the points that the
    // spokes read.
    lines.insert(lines.begin(), std::move(disc));
    DisplayLine star{{}, true};
    for (int i = 0; i < DISC_POINTS; i += 2) {
        // Steps of two alternate the radii: i = 0 gives the inner one, i = 2 the outer one, i = 4
        // the inner one again.
        star.points.push_back(circlePoint(i, (i / 2) % 2 == 0 ? RAY_RATIO * iconRadius : iconRadius, 0.f));
    }
    lines.push_back(std::move(star));
    if (arrow) {
        const float d = distance;
        lines.push_back({{Point3(0.f, 0.f, d), Point3(0.f, 0.f, 0.f)}, false});
        // The arrow's tip is at the origin. At distance 100 its base lies at z = 10 and reaches 5
        // to each side, and the second triangle is the same one turned by 90 degrees.
        lines.push_back(
            {{Point3(0.f, 0.f, 0.f), Point3(0.f, 0.05f * d, 0.1f * d), Point3(0.f, -0.05f * d, 0.1f * d)}, true});
        lines.push_back(
            {{Point3(0.f, 0.f, 0.f), Point3(0.05f * d, 0.f, 0.1f * d), Point3(-0.05f * d, 0.f, 0.1f * d)}, true});
    }
    return lines;
}

// Tries the sources in order: the daylight assembly, the target node, then the stored parameter.
// No node, or a node whose object is not a sun, gives 100.
float SunObject::targetDistance(INode* node, const TimeValue t) {
    auto* sun = node ? dynamic_cast<SunObject*>(node->GetObjectRef()) : nullptr;
    if (!sun) {
        return 100.f;
    }
    if (isDaylightDriven(node)) {
        return Length(node->GetNodeTM(t).GetTrans() - daylightPoint(node, t));
    }
    if (INode* target = node->GetTarget()) {
        return distanceToTarget(node, target, t);
    }
    return sun->GetParamBlock(0)->GetFloat(SUN_TARGET_DISTANCE, t);
}

void SunObject::drawLegacy(const TimeValue t, INode* node, ViewExp* vpt, const float iconRadius) {
    GraphicsWindow* gw = vpt->getGW();
    Matrix3 tm = node->GetObjectTM(t);
    // Scale is removed for a targeted sun. GetWorldBoundBox does the same, so the drawing and its
    // box agree.
    if (node->GetTarget()) {
        tm.NoScale();
    }
    gw->setTransform(tm);
    const float distance = targetDistance(node, t);
    const bool daylight = isDaylightDriven(node);
    const bool atOrigin = node->GetTarget() != nullptr || daylight;
    // An icon radius of 0 stands for the share of the distance. HitTest passes a screen-based
    // radius for a daylight-driven sun. The arrow is drawn only when the disc is away from the
    // origin.
    std::vector<DisplayLine> lines =
        sunShapeLines(distance, pblock->GetFloat(SUN_SIZE_MULTIPLIER, t),
                      iconRadius > 0.f ? iconRadius : ICON_SCALE * distance, atOrigin, !atOrigin);
    drawDisplayLines(gw, lines);
}

int SunObject::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (!node || !vpt || isDaylightDriven(node)) {
        return 0;
    }
    GraphicsWindow* gw = vpt->getGW();
    const DWORD limits = gw->getRndLimits();
    // Keeps just the depth-buffer flag of the window's limits and adds wireframe and backface
    // culling. The saved limits are put back after drawing, as the window is shared with other
    // objects.
    gw->setRndLimits((limits & GW_Z_BUFFER) | GW_WIREFRAME | GW_BACKCULL);
    const Color color = nodeIconColor(node, pblock->GetInt(SUN_ON, t) != 0);
    gw->setColor(LINE_COLOR, Point3(color.r, color.g, color.b));
    drawLegacy(t, node, vpt, 0.f);
    drawLegacyTargetLine(gw, node, t, 1.f);
    gw->setRndLimits(limits);
    return 0;
}

int SunObject::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p,
                       ViewExp* vpt) {
    if (!node || !vpt || !p) {
        return 0;
    }
    GraphicsWindow* gw = vpt->getGW();
    const LegacyPick pick(gw, type, crossing, p, GW_ILLUM);
    const bool daylight = isDaylightDriven(node);
    // Draws the same shape as Display and then reads the hit code, so what can be picked is what
    // the legacy window shows. Unlike Display, it also handles daylight-driven suns.
    drawLegacy(t, node, vpt, daylight ? screenIconRadius(node, vpt, t) : 0.f);
    bool hit = gw->checkHitCode() != 0;
    if (!hit && daylight) {
        Point3 line[] = {Point3(0.f, 0.f, 0.f), Point3(0.f, 0.f, -targetDistance(node, t))};
        // Cleared so that the next reading tells only about the line from the sun down to the
        // assembly.
        gw->clearHitCode();
        gw->polyline(2, line, nullptr, FALSE, nullptr);
        hit = gw->checkHitCode() != 0;
    } else if (!hit) {
        hit = hitTestTargetLine(gw, node, t, 1.f);
    }
    return hit ? 1 : 0;
}

void SunObject::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    const float d = targetDistance(node, t);
    const bool daylight = isDaylightDriven(node);
    // At distance 100 and size 1 the star decides, with 6 against 0.445; at size 64 the disc does,
    // with about 28.1. Without a viewport a daylight-driven sun uses this rule as well.
    const float r = daylight && vpt ? vpt->GetVPWorldWidth(node->GetNodeTM(t).GetTrans()) / 360.f
                                    : std::max(ICON_SCALE * d, discRadius(pblock->GetFloat(SUN_SIZE_MULTIPLIER, t), d));
    // The box spans one distance along z: from 0 to 100 for a free sun, whose disc floats above
    // the origin, and from -100 to 0 for one with a target.
    const float z0 = (node && node->GetTarget()) || daylight ? 0.f : d;
    box = Box3(Point3(-r, -r, z0 - d), Point3(r, r, z0));
}

void SunObject::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    GetLocalBoundBox(t, node, vpt, box);
    // Without a node there is no transform, so the box stays in local space.
    if (!node) {
        return;
    }
    Matrix3 tm = node->GetObjectTM(t);
    if (node->GetTarget()) {
        tm.NoScale();
    }
    box = box * tm;
}

#if VANTOR_MAX_VERSION >= 2015
bool SunObject::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                                   MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                                   MaxSDK::Graphics::IRenderItemContainer& items) {
    INode* node = nodeContext.GetNode();
    // A daylight-driven sun adds no items, just as Display draws nothing for it, and the update
    // still counts as done.
    if (!node || isDaylightDriven(node)) {
        return true;
    }
    const TimeValue t = context.GetDisplayTime();
    auto* lines = new LinesRenderItem;
    IParamBlock2* block = pblock;
    // The colour is worked out whenever the function is called, so it follows the sun's on state
    // at that time. The lambda holds the block's plain pointer, so the block must outlive the
    // item.
    lines->setColorFunction(
        [block](INode* drawn, const TimeValue at) { return nodeIconColor(drawn, block->GetInt(SUN_ON, at) != 0); });
    const float distance = targetDistance(node, t);
    const bool atOrigin = node->GetTarget() != nullptr;
    for (const DisplayLine& line : sunShapeLines(distance, pblock->GetFloat(SUN_SIZE_MULTIPLIER, t),
                                                 ICON_SCALE * distance, atOrigin, !atOrigin)) {
        lines->AddLineStrip(line.points.data(), AColor(1.f, 1.f, 0.f), int(line.points.size()), line.closed);
    }
    addCustomRenderItem(items, lines);
    drawTargetLine(items);
    return true;
}
#endif

::Mesh SunObject::emitterShapeMesh(const TimeValue t) {
    const float size = pblock->GetFloat(SUN_SIZE_MULTIPLIER, t);
    // The sphere is kept between calls and rebuilt only for a real change: going from 1 to
    // 1.0000005 keeps the old one. It is returned by value, so a caller's edits do not reach the
    // stored mesh.
    if (std::abs(size - mDisplayMeshSize) >= SIZE_EPSILON) {
        buildSphereMesh(mDisplayMesh, size, 20, 10, 1);
        mDisplayMeshSize = size;
    }
    return mDisplayMesh;
}

} // namespace Tulmar::Vantor
