/*
 * Draws the scatter through the GraphicsWindow interface and answers hit tests with the same code.
 * Display() and HitTest() both end in drawLegacy(), which draws the displayed instances in the
 * chosen preview type and then the icon. A hit region passed along makes meshes test themselves
 * instead of rendering, while markers and lines go through the same window calls in both cases.
 * Meshes, sample points and colours are held per model and looked up by an instance's model index.
 */
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxUtils/Scatter/ScatterIcon.h"

#include <cmath>

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

// The pick tolerance in pixels that HitTest() passes to MakeHitRegion().
constexpr int PICK_PIXELS = 4;

AxisBox modelBox(const ModelResult& model) {
    AxisBox box;
    box.min = model.boundingBoxMin;
    box.max = model.boundingBoxMax;
    return box;
}

/// Draws the mesh with the materials of the model's node (the window's own without a node), or in hit testing tests
/// it against the region (the window keeps the hit).
void drawMesh(GraphicsWindow& gw, Mesh& mesh, INode* modelNode, HitRegion* region) {
    Material* const materials = modelNode ? modelNode->Mtls() : gw.getMaterial();
    const int count = modelNode ? modelNode->NumMtls() : 1;
    if (region) {
        mesh.select(&gw, materials, region, TRUE, count);
        return;
    }
    mesh.render(&gw, materials, nullptr, COMP_ALL, count);
}

} // namespace

// Maps the cube from 0 to 1 onto the model's box. For an x range from 2 to 5 the scale is 3 and
// the translation 2, so 0 lands on 2 and 1 on 5. The translation is set last because SetScale()
// makes the matrix a pure scaling.
Matrix3 ScatterObject::unitCubeOnto(const ModelResult& model) {
    Matrix3 tm;
    tm.SetScale(Point3(model.boundingBoxMax.x - model.boundingBoxMin.x, model.boundingBoxMax.y - model.boundingBoxMin.y,
                       model.boundingBoxMax.z - model.boundingBoxMin.z));
    tm.SetTrans(Point3(model.boundingBoxMin.x, model.boundingBoxMin.y, model.boundingBoxMin.z));
    return tm;
}

// Gives one colour per model, in the order of the core's models, so that a model index also
// indexes the colours.
Stack<Color> ScatterObject::modelColors(INode* node, const TimeValue t) {
    const bool original = params().boolOr(SP_USE_ORIGINAL_WIRE_COLORS, t, true);
    Stack<Color> colors;
    for (const ModelResult& model : core->getModels()) {
        colors.push(scatterInstanceColor(node, model.node, original));
    }
    return colors;
}

void ScatterObject::drawIcon(const float s, INode* node, const IconStripCallback& strip) {
    emitScatterIcon(s, node && node->GetName() ? String(node->GetName()) : String(), strip);
}

void ScatterObject::drawLegacy(const TimeValue t, INode* node, GraphicsWindow& gw, HitRegion* region) {
    const Stack<Color> colors = modelColors(node, t);
    const int type = params().readValidatedInt(SP_PREVIZ_TYPE, t).value_or(PREVIZ_WIRE_BOX);
    if (type < PREVIZ_NONE || type > PREVIZ_POINT_CLOUD) {
        scatterObjectStop(1420);
    }
    const bool markers = type == PREVIZ_DOT || type == PREVIZ_POINT_CLOUD;
    if (markers) {
        // Marker positions are transformed to world space below, so the window's transform is the
        // identity for the whole marker batch.
        gw.setTransform(Matrix3());
        gw.startMarkers();
    }
    if (type == PREVIZ_FULL || type == PREVIZ_POINT_CLOUD) {
        // Only these two types use the meshes or samples, so the others avoid the cost of
        // evaluating the models.
        updateModelDisplayData(t);
    }
    const float fraction = params().floatOr(SP_POINT_CLOUD_FRACTION, t, 1.f);
    const auto& models = core->getModels();
    // PREVIZ_NONE walks an empty list, which leaves just the icon to draw.
    for (const i32 index : type == PREVIZ_NONE ? Stack<i32>() : displayedInstances()) {
        const i32 m = core->getInstances()[index].modelIndex;
        // An instance without a valid model is skipped before its index reaches the per-model
        // arrays.
        if (m < 0 || m >= models.size()) {
            continue;
        }
        const Matrix3 tm = instanceMatrix(index);
        gw.setColor(LINE_COLOR, colors[m]);
        switch (type) {
        case PREVIZ_DOT: {
            Point3 at = tm.GetTrans();
            gw.marker(&at, DOT_MRKR);
            break;
        }
        case PREVIZ_BOX:
            // Row vectors multiply from the left, so the cube is first fitted to the model's box
            // and then placed by the instance matrix.
            gw.setTransform(unitCubeOnto(models[m]) * tm);
            drawMesh(gw, cube, models[m].node, region);
            break;
        case PREVIZ_WIRE_BOX:
            gw.setTransform(tm);
            drawBoxWireframe(gw, modelBox(models[m]));
            break;
        case PREVIZ_FULL:
            gw.setTransform(tm);
            drawMesh(gw, meshes[m], models[m].node, region);
            break;
        case PREVIZ_POINT_CLOUD: {
            const Stack<Pos>& points = samples[m];
            // Draws the leading part of the samples: 10000 points at a fraction of 0.25 give 2500.
            // The loop also stops at the end of the array, which covers fractions above 1.
            const i32 k = i32(std::trunc(float(points.size()) * fraction));
            for (i32 i = 0; i < k && i < points.size(); ++i) {
                Point3 at = Point3(points[i].x, points[i].y, points[i].z) * tm;
                gw.marker(&at, DOT_MRKR);
            }
            break;
        }
        default:
            break;
        }
        // One hit is enough to pick the node, so the remaining instances are skipped. The code
        // after the loop still runs, so a started marker batch is ended.
        if (region && gw.checkHitCode()) {
            break;
        }
    }
    if (markers) {
        gw.endMarkers();
    }
    gw.setTransform(node ? node->GetObjectTM(t) : Matrix3());
    gw.setColor(LINE_COLOR, nodeDisplayColor(node));
    drawIcon(params().floatOr(SP_ICON_SIZE, t, 1.f), node, [&gw](const Stack<Point3>& points, const bool closed) {
        // polyline() takes a pointer to non-const points, and the strip is const.
        Stack<Point3> copy = points;
        gw.polyline(copy.size(), copy.data(), nullptr, closed, nullptr);
    });
}

int ScatterObject::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    // Refreshes the display limit that displayedInstances() applies during drawing.
    readDisplaySettings(t);
    if (vpt && vpt->getGW()) {
        drawLegacy(t, node, *vpt->getGW(), nullptr);
    }
    return 0;
}

int ScatterObject::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p,
                           ViewExp* vpt) {
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw) {
        return 0;
    }
    gw->setTransform(node ? node->GetObjectTM(t) : Matrix3());
    HitRegion region;
    MakeHitRegion(region, type, crossing, PICK_PIXELS, p);
    // The render limits are saved here and put back before returning. In between, the window is in
    // pick mode without lighting, and the hit code is cleared so that an earlier hit is not taken
    // for this one.
    const DWORD limits = gw->getRndLimits();
    gw->setRndLimits((limits | GW_PICK) & ~GW_ILLUM);
    gw->setHitRegion(&region);
    gw->clearHitCode();
    drawLegacy(t, node, *gw, &region);
    const int hit = gw->checkHitCode();
    gw->setRndLimits(limits);
    return hit;
}

} // namespace Tulmar::Vantor
