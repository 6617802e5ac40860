// How the volume grid shows in the viewports: its preview box and points, or the empty icon.

#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"

#include "VantorMaxShared/CustomMarkerRenderItem.h"
#include "VantorMaxShared/LinesRenderItem.h"
#include "VantorMaxShared/MeshEdgeItem.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"
#include "VantorMaxUtils/Common/LegacyPick.h"

#include "tulmar/core/Function.h"
#include "tulmar/math/LineFontRenderer.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// One line strip of the icon (object space).
using IconStrip = Function<void(std::vector<Point3>& points, bool closed)>;

/// The icon of a grid without a frame: a hatched square of side 2s and the name with what is missing.
void emitEmptyIcon(const f32 s, const bool hasFiles, const IconStrip& strip) {
    std::vector<Point3> square{Point3(-s, -s, 0.f), Point3(s, -s, 0.f), Point3(s, s, 0.f), Point3(-s, s, 0.f)};
    strip(square, true);
    // Ten lines on each side of the centre, s/11 apart. For s = 11 they lie at 1 to 10 and -1 to
    // -10, so none falls on the centre or on an edge of the square.
    for (i32 k = 1; k <= 10; ++k) {
        const f32 y = f32(k) * s / 11.f;
        for (const f32 side : {y, -y}) {
            std::vector<Point3> line{Point3(-s, side, 0.f), Point3(s, side, 0.f)};
            strip(line, false);
        }
    }
    // Two lines of text (a cap height and half of one between them) fitted into 1.8 s by 0.65 s, ending at
    // (0.9 s, -0.9 s).
    const LineFont& font = LineFontRenderer::getFont();
    const String lines[2] = {u"VantorVolumeGrid", hasFiles ? u"No frame" : u"No data loaded"};
    const f32 width = std::max(LineFontRenderer::getTextBounds(font, lines[0]).width(),
                               LineFontRenderer::getTextBounds(font, lines[1]).width());
    constexpr f32 BLOCK_HEIGHT = 2.5f;
    // The tighter of the two limits wins, so the text fits both ways. For s = 1 and a width of 10
    // these are 0.18 and 0.26; 0.18 is taken, the text starts at x = -0.9, and its first line sits
    // 0.27 above the second.
    const f32 scale = std::min(1.8f * s / width, 0.65f * s / BLOCK_HEIGHT);
    const f32 left = 0.9f * s - width * scale;
    const f32 bottom = -0.9f * s;
    for (i32 line = 0; line < 2; ++line) {
        const Vector2 origin(left, bottom + (line == 0 ? 1.5f * scale : 0.f));
        LineFontRenderer::drawText(font, lines[line], origin, scale, [&](const Vector2& from, const Vector2& to) {
            std::vector<Point3> segment{Point3(from.x, from.y, 0.f), Point3(to.x, to.y, 0.f)};
            strip(segment, false);
        });
    }
}

Point3 toPoint3(const Pos& p) {
    return Point3(p.x, p.y, p.z);
}

#if VANTOR_MAX_VERSION >= 2015

/// The preview points as markers, each in its colour, through the node's transform at the current time. The item
/// keeps its own copy of the points: the viewport may draw it after the object reloaded its points or was deleted.
class PointCloudItem : public CustomMarkerRenderItem {
public:
    explicit PointCloudItem(Stack<PreviewPoint> points)
        : mPoints(std::move(points)) {}

    void Realize(MaxSDK::Graphics::DrawContext& dc) override {
        // mMarked means that the markers are still to be built. That waits for the first Realize
        // because the node comes from the draw context; later calls go straight to the base class,
        // which draws.
        if (mMarked) {
            mMarked = false;
            clearMarkers();
            INode* const node = dc.GetCurrentNode();
            if (node != nullptr && !mPoints.empty()) {
                const Matrix3 tm = node->GetObjectTM(GetCOREInterface()->GetTime());
                SetMarkerType(DOT2_MRKR);
                for (const PreviewPoint& point : mPoints) {
                    // Markers are stored already transformed by the node, while the preview points
                    // are in object space.
                    addMarker(tm.PointTransform(toPoint3(point.position)),
                              AColor(point.color.r, point.color.g, point.color.b, 1.f));
                }
            }
        }
        CustomMarkerRenderItem::Realize(dc);
    }

private:
    Stack<PreviewPoint> mPoints;
    bool mMarked = true;
};

#endif

} // namespace

f32 VolumeGrid::iconSize(const TimeValue t) const {
    return pblock != nullptr ? pblock->GetFloat(VG_ICON_SIZE, t) : 1.f;
}

BaseInterface* VolumeGrid::GetInterface(const Interface_ID id) {
    // The display helper is asked first, and ids it does not answer go on to the base class.
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return PluginTemplate::GetInterface(id);
}

// Display and HitTest both draw through this method, so what can be picked is what is shown. It
// uses the cached frame as it stands, and the callers bring that up to date first.
void VolumeGrid::drawLegacy(const TimeValue t, INode* node, ViewExp* vpt) {
    GraphicsWindow* const gw = vpt->getGW();
    const Color color = legacyDisplayColor(node);
    gw->setColor(LINE_COLOR, Point3(color.r, color.g, color.b));
    gw->setTransform(node != nullptr ? node->GetObjectTM(t) : Matrix3());
    if (!hasFrame()) {
        emitEmptyIcon(iconSize(t), !fileList.empty(), [gw](std::vector<Point3>& strip, const bool closed) {
            gw->polyline(int(strip.size()), strip.data(), nullptr, closed ? TRUE : FALSE, nullptr);
        });
        return;
    }
    if (!box.isEmpty()) {
        drawBoxWireframe(*gw, box);
    }
    if (modeParam(VG_PREVIEW_TYPE, 1, 0, t) == 1) {
        // No colour is set for each point here, unlike in PointCloudItem.
        for (const PreviewPoint& point : points) {
            Point3 at = toPoint3(point.position);
            gw->marker(&at, DOT_MRKR);
        }
    }
}

int VolumeGrid::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (vpt == nullptr) {
        return 0;
    }
    // The time may have moved since the last draw, so the frame is selected again before anything
    // is drawn.
    updateFrame(t);
    drawLegacy(t, node, vpt);
    return 0;
}

int VolumeGrid::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p,
                        ViewExp* vpt) {
    if (vpt == nullptr || p == nullptr) {
        return 0;
    }
    updateFrame(t);
    GraphicsWindow* const gw = vpt->getGW();
    // The pick is set up before the drawing and stays in scope until the hit code has been read.
    const LegacyPick pick(gw, type, crossing, p);
    drawLegacy(t, node, vpt);
    return gw->checkHitCode();
}

void VolumeGrid::GetLocalBoundBox(const TimeValue t, INode*, ViewExp*, Box3& bounds) {
    updateFrame(t);
    // A frame whose box is empty reports an empty Box3 and not the icon's bounds, because
    // drawLegacy shows no icon once there is a frame.
    if (hasFrame()) {
        bounds = box.isEmpty() ? Box3() : Box3(toPoint3(box.min), toPoint3(box.max));
        return;
    }
    const f32 s = iconSize(t);
    // The icon is flat, but its bounds get a little height: s = 1 gives (-1, -1, 0) to (1, 1,
    // 0.2).
    bounds = Box3(Point3(-s, -s, 0.f), Point3(s, s, 0.2f * s));
}

BOOL VolumeGrid::PolygonCount(const TimeValue t, int& faces, int& vertices) {
    faces = 0;
    // The eight vertices are the corners of the box, so 300 preview points give 308. The frame is
    // not updated here; the count describes the one cached last.
    vertices = 8;
    if (hasFrame() && modeParam(VG_PREVIEW_TYPE, 1, 0, t) == 1) {
        vertices += points.size();
    }
    return TRUE;
}

#if VANTOR_MAX_VERSION >= 2015

// Max calls this before UpdatePerNodeItems, which relies on it and reads the cached frame without
// updating it.
bool VolumeGrid::PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) {
    updateFrame(context.GetDisplayTime());
    return true;
}

bool VolumeGrid::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                                    MaxSDK::Graphics::UpdateNodeContext&, MaxSDK::Graphics::IRenderItemContainer& items) {
    const TimeValue t = context.GetDisplayTime();
    if (!hasFrame()) {
        auto* const lines = new LinesRenderItem;
        emitEmptyIcon(iconSize(t), !fileList.empty(), [lines](std::vector<Point3>& strip, const bool closed) {
            // The icon is always white here, whereas the legacy path takes its colour from the
            // node.
            lines->AddLineStrip(strip.data(), AColor(1.f, 1.f, 1.f, 1.f), strip.size(), closed);
        });
        addCustomRenderItem(items, lines);
        return true;
    }
    if (modeParam(VG_PREVIEW_TYPE, 1, 0, t) == 1) {
        // The item receives a copy of the points. The box edges below are added for both preview
        // types.
        addCustomRenderItem(items, new PointCloudItem(points));
    }
    addCustomRenderItem(items, new MeshEdgeItem(boxMesh));
    return true;
}

#endif

} // namespace Tulmar::Vantor
