/*
 * Holds the display side of the scatter object: which instances are shown, where they are, how
 * large the whole is and how many polygons it counts. refreshDisplayData() takes over the current
 * transforms, marks the per-model data stale, drops the display order and recomputes the bounds
 * before it notifies dependents. The order, meshes and sample points are rebuilt only when next
 * needed. Drawing, bounds and polygon counts share this cached state, so they describe the same
 * subset of instances.
 */
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/scatter/ScatterDisplayOrder.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"
#include "VantorMaxUtils/Scatter/ScatterPostLoad.h"

#include <algorithm>
#include <limits>

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

constexpr USHORT REFERENCE_MAKER_CHUNK = 4000;
/// The parts a display change touches: every channel of the object and its display.
constexpr PartID DISPLAY_PARTS = 0x800037ff;
/// How many points are sampled on each model for the point cloud.
constexpr i32 MODEL_SAMPLE_COUNT = 10000;

Point3 toPoint3(const Pos& p) {
    return Point3(p.x, p.y, p.z);
}

/// The eight corners of a model's box under `tm`.
void includeBoxCorners(AxisBox& bounds, const ModelResult& model, const AffineTm& tm) {
    // Each bit of the counter picks the minimum or maximum on one axis; corner 5, binary 101,
    // takes maximum x, minimum y and maximum z. All eight are transformed because a rotation can
    // make any of them the extreme one.
    for (int corner = 0; corner < 8; ++corner) {
        const Pos p((corner & 1) ? model.boundingBoxMax.x : model.boundingBoxMin.x,
                    (corner & 2) ? model.boundingBoxMax.y : model.boundingBoxMin.y,
                    (corner & 4) ? model.boundingBoxMax.z : model.boundingBoxMin.z);
        bounds.include(tm.transform(p));
    }
}

// Saturates instead of wrapping: 200 million boxes of 12 faces make 2.4 billion, which is reported
// as 2147483647.
i32 clampedCount(const i64 value) {
    return i32(std::clamp<i64>(value, 0, std::numeric_limits<i32>::max()));
}

} // namespace

// Builds the cube from 0 to 1 once; box previews draw it stretched onto each model's box.
ScatterObject::ScatterObject(ClassDesc2* desc)
    : ScatterObjectBase(desc) {
    AxisBox unit;
    unit.min = Pos(0.f);
    unit.max = Pos(1.f);
    buildBoxMesh(unit, cube);
}

ScatterObject::~ScatterObject() = default;

void ScatterObject::invalidateDisplay() {
    NotifyDependents(FOREVER, DISPLAY_PARTS, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    Interface* ip = GetCOREInterface();
    ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL);
}

// Call this after the instances or their transforms have changed. The bounds cover only the
// instances that are displayed.
void ScatterObject::refreshDisplayData(const TimeValue t) {
    Config config;
    {
        // The inner block ends the evaluating scope and destroys the converter before the display
        // state is touched.
        EvaluatingScope scope(*this);
        const auto converter = makeDefaultConverter(t);
        fillConfig(config, t, *converter);
    }
    // Kept as a member because instanceMatrix() needs the transforms long after the local config
    // is gone.
    transforms = config.transforms;
    displayDataStale = true;
    // getDisplayOrder() notices a changed count by itself but not a changed seed, so the order is
    // dropped here.
    displayOrder.clear();
    // Must come before displayedInstances() and the switch below, which use the limit and preview
    // type it reads.
    readDisplaySettings(t);
    AxisBox bounds;
    const auto& instances = core->getInstances();
    const auto& models = core->getModels();
    for (const i32 index : displayedInstances()) {
        const InstanceData& instance = instances[index];
        const AffineTm tm = core->getTransform(instance, transforms);
        switch (displayPreviz) {
        case PREVIZ_NONE:
            break;
        case PREVIZ_DOT:
            bounds.include(tm.translationPart());
            break;
        case PREVIZ_BOX:
        case PREVIZ_WIRE_BOX:
        case PREVIZ_FULL:
        case PREVIZ_POINT_CLOUD:
            if (instance.modelIndex >= 0 && instance.modelIndex < models.size()) {
                includeBoxCorners(bounds, models[instance.modelIndex], tm);
            }
            break;
        default:
            scatterObjectStop(1187);
        }
        // The break inside the switch leaves only the switch; this one ends the loop. The bounds
        // then stay as they started, since no instance is drawn.
        if (displayPreviz == PREVIZ_NONE) {
            break;
        }
    }
    instanceBounds = bounds;
    // Comes last, so that dependents asking for bounds in response get the new ones.
    invalidateDisplay();
}

void ScatterObject::readDisplaySettings(const TimeValue t) {
    const ScatterParamReader reader = params();
    displayPreviz = reader.readValidatedInt(SP_PREVIZ_TYPE, t).value_or(PREVIZ_WIRE_BOX);
    displayLimit = reader.intOr(SP_DISPLAY_COUNT, t, 1000);
}

const Stack<i32>& ScatterObject::getDisplayOrder() {
    const i32 count = core->getInstanceCount();
    // The size doubles as the validity test: the order is rebuilt when it does not hold exactly
    // one entry per instance.
    if (displayOrder.size() != count) {
        const i32 seed = params().intOr(SP_SEED, GetCOREInterface()->GetTime(), 0);
        displayOrder = scatterDisplayOrder(count, seed);
    }
    return displayOrder;
}

// Takes the first entries of the display order, so raising the limit adds instances without
// exchanging those already shown. A limit of 1000 with 250 instances gives 250, and a negative
// limit gives none.
Stack<i32> ScatterObject::displayedInstances() {
    const Stack<i32>& order = getDisplayOrder();
    const i32 n = std::clamp(displayLimit, 0, order.size());
    Stack<i32> result;
    result.reserve(n);
    for (i32 i = 0; i < n; ++i) {
        result.push(order[i]);
    }
    return result;
}

void ScatterObject::updateModelDisplayData(const TimeValue t) {
    if (!displayDataStale) {
        return;
    }
    meshes.clear();
    samples.clear();
    for (const ModelResult& model : core->getModels()) {
        Mesh mesh;
        if (const SharedPtr<TriObject> tri = evalNodeTriMesh(model.node, t)) {
            mesh = tri->GetMesh();
        }
        // A model without a mesh still gets an entry in both arrays, from an empty mesh. Skipping
        // it would shift the later models away from their indices.
        samples.push(sampleMeshSurfacePoints(mesh, MODEL_SAMPLE_COUNT));
        meshes.push(std::move(mesh));
    }
    displayDataStale = false;
}

// The index must be valid for the core's instances, as it is not checked here. The result leads
// straight to world space, without the scatter node's own transform.
Matrix3 ScatterObject::instanceMatrix(const i32 instance) const {
    const AffineTm tm = core->getTransform(core->getInstances()[instance], transforms);
    const Dir x = tm.axis(0);
    const Dir y = tm.axis(1);
    const Dir z = tm.axis(2);
    return matrixFromAxes(Point3(x.x, x.y, x.z), Point3(y.x, y.y, y.z), Point3(z.x, z.y, z.z),
                          toPoint3(tm.translationPart()));
}

// Only the contents of REFERENCE_MAKER_CHUNK are read; other chunks are opened and closed unread.
// The first error is kept and returned, but the loop goes on to the remaining chunks.
IOResult ScatterObject::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new VantorScatterPostLoad(this));
    scheduleRecompute(0, GetCOREInterface()->GetTime());
    IOResult result = IO_OK;
    while (iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == REFERENCE_MAKER_CHUNK) {
            const IOResult loaded = ReferenceMaker::Load(iload);
            if (result == IO_OK) {
                result = loaded;
            }
        }
        iload->CloseChunk();
    }
    return result;
}

const MCHAR* ScatterObject::GetObjectName() {
    // Static, so that the returned pointer stays valid after the call. The name is built once,
    // from the first object that is asked.
    static const std::wstring name = displayName().replaceAll(u" ", u"").toIdentifier().toWide();
    return name.c_str();
}

void ScatterObject::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp*, Box3& box) {
    const float s = params().floatOr(SP_ICON_SIZE, t, 1.f);
    box.Init();
    box += Point3(-s, -s, 0.f);
    box += Point3(s, s, s);
    if (instanceBounds.isEmpty() || !node) {
        return;
    }
    Box3 instances;
    instances += toPoint3(instanceBounds.min);
    instances += toPoint3(instanceBounds.max);
    // The instance bounds are in world space, so the inverse of the node's object matrix brings
    // them into local space. Without a node there is no such matrix, and only the icon counts.
    box += transformBox(instances, Inverse(node->GetObjectTM(t)));
}

void ScatterObject::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp*, Box3& box) {
    const float s = params().floatOr(SP_ICON_SIZE, t, 1.f);
    Box3 icon;
    icon += Point3(-s, -s, 0.f);
    icon += Point3(s, s, s);
    box = node ? transformBox(icon, node->GetObjectTM(t)) : icon;
    // The instance bounds are added as they are, being in world space already; only the icon
    // needed transforming.
    if (!instanceBounds.isEmpty()) {
        box += toPoint3(instanceBounds.min);
        box += toPoint3(instanceBounds.max);
    }
}

// Counts what the current preview draws, not the full scattered geometry. The sums are 64-bit and
// are clamped only at the end.
BOOL ScatterObject::PolygonCount(const TimeValue t, int& faces, int& verts) {
    const Stack<i32> shown = displayedInstances();
    const i64 n = shown.size();
    i64 f = 0;
    i64 v = 0;
    switch (displayPreviz) {
    case PREVIZ_NONE:
        break;
    case PREVIZ_DOT:
        v = n;
        break;
    case PREVIZ_BOX:
        f = 12 * n;
        v = 8 * n;
        break;
    case PREVIZ_WIRE_BOX:
        v = 8 * n;
        break;
    case PREVIZ_POINT_CLOUD:
        // With a fraction of 0.25, each instance counts 2500 points, so 40 displayed instances
        // give 100000 vertices.
        v = i64(params().floatOr(SP_POINT_CLOUD_FRACTION, t, 1.f) * float(MODEL_SAMPLE_COUNT)) * n;
        break;
    case PREVIZ_FULL: {
        const auto& models = core->getModels();
        Stack<std::pair<int, int>> counts;
        Stack<bool> asked;
        counts.resize(models.size());
        asked.resize(models.size());
        for (const i32 index : shown) {
            const i32 model = core->getInstances()[index].modelIndex;
            if (model < 0 || model >= models.size()) {
                continue;
            }
            // Each model is evaluated once, at its first displayed instance, and its counts are
            // then reused for the others.
            if (!asked[model]) {
                asked[model] = true;
                ::Object* object = models[model].node ? models[model].node->EvalWorldState(t).obj : nullptr;
                if (object) {
                    object->PolygonCount(t, counts[model].first, counts[model].second);
                }
            }
            f += counts[model].first;
            v += counts[model].second;
        }
        break;
    }
    default:
        scatterObjectStop(192);
    }
    faces = clampedCount(f);
    verts = clampedCount(v);
    return TRUE;
}

} // namespace Tulmar::Vantor
