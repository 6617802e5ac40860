/*
 * Turns the parameters and scene nodes of a scatter object into the `Config` that the scatter core
 * works from. `gatherInputs` drives it: `fillConfig` copies the plain settings, `gatherModels`
 * adds the objects to be instanced, and a loop then adds each distribution node as a surface or as
 * splines. Two times run through the code: `rest`, at which geometry and models are taken, and
 * `t`, the time being computed. Where they differ, the shape at `t` is stored beside the rest
 * shape as its deformed version.
 */
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/CameraMod/CameraMod.h"
#include "VantorMaxUtils/Scatter/DistributionTriangles.h"
#include "VantorMaxUtils/Scatter/ScatterMath.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include <algorithm>
#include <memory>

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

/// Objects the scatter never instances: a missing class's stand-in and the particle view.
const Class_ID MISSING_OBJECT_CLASS_ID(0xffffffff, 0);
const Class_ID PARTICLE_VIEW_CLASS_ID(0x876234, 0);

Dir dirOr(const ScatterParamReader& r, const ParamID id, const TimeValue t, const Dir& fallback) {
    const Optional<Point3> p = r.readPoint3(id, t);
    return p ? toDir(*p) : fallback;
}

// The y and z switches are read from the two IDs right after `x`, so each such triple must stay
// consecutive in the parameter enumeration. If the triple cannot be read, the flags keep their
// values.
void fillSteps(const ScatterParamReader& r, const ParamID x, const TimeValue t, AxisFlags& flags) {
    flags = r.readBoolTriple(x, ParamID(x + 1), ParamID(x + 2), t).value_or(flags);
}

/// A random range: its start and its extent to the end, per component.
void fillRange(const ScatterParamReader& r, const ParamID from, const ParamID to, const TimeValue t, Dir& min,
               Dir& range) {
    // The start has to be read first because the extent is measured from it. A range from 10 to 25
    // is stored as min 10 and range 15; an end below the start gives a negative range.
    min = dirOr(r, from, t, min);
    if (r.has(to) && r.has(from)) {
        range = dirOr(r, to, t, range) - min;
    }
}

void fillSurfaceSection(const ScatterParamReader& r, const TimeValue t, Config& c) {
    const int mode = r.readValidatedInt(SP_SURFACE_TYPE, t).value_or(int(c.surfaceMode));
    // An unknown mode stops here, before it is cast to the enumeration and before the `else`
    // branch below could take it for a UV pattern.
    if (mode != SURFACE_RANDOM && mode != SURFACE_UV_PATTERN) {
        scatterObjectStop(2310);
    }
    c.surfaceMode = SurfaceMode(mode);
    if (mode == SURFACE_RANDOM) {
        auto& s = c.surfaceRandom;
        s.useDensity = r.boolOr(SP_INSTANCES_USE_DENSITY, t, s.useDensity);
        s.count = r.intOr(SP_SURFACE_COUNT, t, s.count);
        // The count is meant per square of this edge length, so it must already be read. A count
        // of 50 with an edge of 10 gives 50 / 100 = 0.5 per unit of area. The lower bound keeps an
        // edge of 0 from dividing by zero.
        if (const Optional<float> edge = r.readFloat(SP_DENSITY_SQUARE_SIZE, t)) {
            s.density = float(s.count) / std::max(1e-6f, *edge * *edge);
        }
        s.legacyBoundingBoxDensity = r.legacyFlag(SP_LEGACY_BOUNDING_BOX_DENSITY, t);
        s.legacyDensityMapSampleCount = r.legacyFlag(SP_LEGACY_DENSITY_MAP_SAMPLE_COUNT, t);
    } else {
        auto& p = c.surfacePattern;
        p.gridType = GridType(r.readValidatedInt(SP_GRID_TYPE, t).value_or(int(p.gridType)));
        p.spacingU = r.floatOr(SP_UV_SCALE_U, t, p.spacingU);
        p.spacingV = r.floatOr(SP_UV_SCALE_V, t, p.spacingV);
        p.jitterU = r.floatOr(SP_UV_JITTER_X, t, p.jitterU);
        p.jitterV = r.floatOr(SP_UV_JITTER_Y, t, p.jitterV);
        p.offsetU = r.floatOr(SP_UV_OFFSET_U, t, p.offsetU);
        p.offsetV = r.floatOr(SP_UV_OFFSET_V, t, p.offsetV);
        // The lock overrides the V values read above, so it has to come after them. With a U scale
        // of 2 and a V scale of 5, both end up as 2.
        if (r.boolOr(SP_UV_LOCK, t, false)) {
            p.spacingV = p.spacingU;
            p.jitterV = p.jitterU;
            p.offsetV = p.offsetU;
        }
        // Planar mapping is passed on as channel 0, and the channel parameter is then not read.
        p.uvChannel = r.boolOr(SP_UV_PLANAR_MAP, t, false) ? 0 : r.intOr(SP_UV_CHANNEL, t, p.uvChannel);
        p.correlatedJitter = r.legacyFlag(SP_CORRELATED_JITTER, t);
    }
    // The limits span the whole range of a cosine, so slope excludes no face.
    c.slopeMinCos = -1.f;
    c.slopeMaxCos = 1.f;
}

void fillTypeSection(const ScatterParamReader& r, const TimeValue t, Config& c) {
    // Only the section of the chosen type is filled; the other sections keep what `c` already
    // held. The type itself is stored after the switch, when an unknown value has already been
    // stopped.
    const int type = r.readValidatedInt(SP_SCATTER_TYPE, t).value_or(int(c.scatterType));
    switch (type) {
    case SCATTER_ON_SPLINES: {
        auto& s = c.spline;
        s.spacing = r.floatOr(SP_SPLINE_SPACING, t, s.spacing);
        s.jitter = r.floatOr(SP_SPLINE_JITTER, t, s.jitter);
        s.offset = r.floatOr(SP_SPLINE_OFFSET, t, s.offset);
        s.followFactor = 1.f;
        s.legacyPoints = r.legacyFlag(SP_LEGACY_SPLINE_POINTS, t);
        break;
    }
    case SCATTER_ON_SURFACES:
        fillSurfaceSection(r, t, c);
        break;
    case SCATTER_IN_VOLUME: {
        auto& v = c.volume;
        v.useDensity = r.boolOr(SP_INSTANCES_USE_DENSITY_VOLUME, t, v.useDensity);
        v.count = r.intOr(SP_VOLUME_COUNT, t, v.count);
        // This works like the surface density but per cube: a count of 20 with an edge of 2 gives
        // 20 / 8 = 2.5 per unit of volume.
        if (const Optional<float> edge = r.readFloat(SP_VOLUME_CUBE_SIZE, t)) {
            v.density = float(v.count) / std::max(1e-6f, *edge * *edge * *edge);
        }
        v.legacyBoundingBoxDensity = r.legacyFlag(SP_LEGACY_BOUNDING_BOX_DENSITY, t);
        v.legacyDensityMapSampleCount = r.legacyFlag(SP_LEGACY_DENSITY_MAP_SAMPLE_COUNT, t);
        break;
    }
    default:
        scatterObjectStop(2290);
    }
    c.scatterType = ScatterType(type);
}

Pos cameraPosition(const bool legacy) {
    // The viewport returns its world-to-view matrix, so the camera's place in the world is the
    // translation of the inverse. The legacy setting uses the matrix's own translation instead:
    // for an unrotated camera at z = 100 that is z = -100.
    Matrix3 view;
    GetCOREInterface()->GetActiveViewExp().GetAffineTM(view);
    if (legacy) {
        return toPos(view.GetTrans());
    }
    return toPos(Inverse(view).GetTrans());
}

/// The rotation and scale of a model's instances relative to its node, and the object offset.
AffineTm modelBaseTransform(const ScatterParamReader& r, INode* node, const TimeValue t) {
    const Matrix3 nodeTm = node->GetNodeTM(t);
    AffineTm base;
    if (r.legacyFlag(SP_LEGACY_INSTANCE_TYPE_TRANSFORM, t)) {
        Matrix3 rotation = nodeTm;
        rotation.NoTrans();
        base = toAffineTm(rotation);
    }
    // The offset is the distance from the node's pivot to its object, along world axes. A node at
    // (5, 0, 0) whose object sits at (5, 0, 2) gives (0, 0, 2). It is set last because the legacy
    // branch replaces the whole of `base`.
    base.setTranslation(toPos(node->GetObjectTM(t).GetTrans() - nodeTm.GetTrans()));
    return base;
}

AffineTm orthonormalRotation(const Matrix3& tm) {
    // 3ds Max keeps the axes of a matrix in its rows, while the array takes them as columns, so
    // the indices are swapped here. An x axis of (0, 1, 0) is row 0 in `tm` and sets `rows[1][0]`
    // to 1. The copy back below does not swap again.
    std::array<std::array<float, 4>, 3> rows{};
    for (int axis = 0; axis < 3; ++axis) {
        const Point3 row = tm.GetRow(axis);
        for (int c = 0; c < 3; ++c) {
            rows[size_t(c)][size_t(axis)] = row[c];
        }
    }
    const auto result = orthonormalizeMatrix(rows);
    AffineTm rotation;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            rotation(r, c) = result[size_t(r)][size_t(c)];
        }
    }
    return rotation;
}

Stack<std::pair<Pos, Pos>> lineSegments(PolyLine& line) {
    Stack<std::pair<Pos, Pos>> segments;
    const int n = line.numPts();
    // Points that agree to within 1e-6 on all three axes give no segment, so the result holds no
    // segment of zero length.
    const auto add = [&segments](const Point3& a, const Point3& b) {
        if (std::abs(a.x - b.x) > 1e-6f || std::abs(a.y - b.y) > 1e-6f || std::abs(a.z - b.z) > 1e-6f) {
            segments.push({toPos(a), toPos(b)});
        }
    };
    for (int k = 1; k < n; ++k) {
        add(line[k - 1].p, line[k].p);
    }
    // A closed line also needs the segment from its last point back to the first: four distinct
    // points give four segments when closed and three when open. With a single point there is
    // nothing to close.
    if (line.IsClosed() && n > 1) {
        add(line[n - 1].p, line[0].p);
    }
    return segments;
}

/// The node's lines at t; none when its object cannot become a shape.
PolyShape nodePolyShape(INode* node, const TimeValue t) {
    PolyShape shape;
    ::Object* object = node->EvalWorldState(t).obj;
    if (!object || !object->CanConvertToType(splineShapeClassID)) {
        return shape;
    }
    ::Object* converted = object->ConvertToType(t, splineShapeClassID);
    if (auto* spline = dynamic_cast<ShapeObject*>(converted)) {
        spline->MakePolyShape(t, shape, PSHAPE_BUILTIN_STEPS, FALSE);
    }
    // The conversion may return the object itself, which belongs to the scene, or a new one, which
    // has to be deleted here. This must wait until the shape has been built from it.
    if (converted != object) {
        converted->DeleteThis();
    }
    return shape;
}

} // namespace

// Most reads pass the value already in `c` as their fallback, so a parameter that cannot be read
// leaves the default in place. The converter turns the scale map into the form the core samples.
void ScatterObject::fillConfig(Config& c, const TimeValue t, TexmapToIMapConverter& converter) {
    const ScatterParamReader r = params();
    c.maximumCount = r.intOr(SP_COUNT, t, c.maximumCount);
    c.seed = r.intOr(SP_SEED, t, c.seed);
    fillTypeSection(r, t, c);

    auto& translation = c.transforms.translation;
    fillRange(r, SP_TRANSLATE_MIN, SP_TRANSLATE_MAX, t, translation.min, translation.range);
    translation.step = r.floatOr(SP_TRANSLATE_STEP_UNITS, t, translation.step);
    fillSteps(r, SP_TRANSLATION_STEPS_X, t, translation.steps);
    auto& rotation = c.transforms.rotation;
    fillRange(r, SP_ROTATE_MIN, SP_ROTATE_MAX, t, rotation.min, rotation.range);
    rotation.stepDegrees = r.floatOr(SP_ROTATION_STEP_DEGREES, t, rotation.stepDegrees);
    fillSteps(r, SP_ROTATION_STEPS_X, t, rotation.steps);
    rotation.alignToNormal = r.floatOr(SP_ALIGN_NORMAL_Z, t, rotation.alignToNormal);
    auto& scale = c.transforms.scale;
    fillRange(r, SP_SCALE_MIN, SP_SCALE_MAX, t, scale.min, scale.range);
    scale.stepPercent = r.floatOr(SP_SCALE_STEP_PERCENT, t, scale.stepPercent);
    fillSteps(r, SP_SCALE_STEPS_X, t, scale.steps);
    r.readMap(SP_SCALE_MAP, t, converter, scale.map.map);
    fillSteps(r, SP_SCALE_MAP_X, t, scale.mapAxes);
    scale.mapMode = r.readValidatedInt(SP_SCALE_MAP_MODE, t).value_or(scale.mapMode);
    scale.uniform = r.boolOr(SP_UNIFORM_SCALING, t, scale.uniform);

    c.avoidCollisions = r.boolOr(SP_COLLISION_DETECT, t, c.avoidCollisions);
    c.collisionStrictness = r.floatOr(SP_COLLISION_STRICTNESS, t, c.collisionStrictness);
    c.legacyCameraPosition = r.legacyFlag(SP_LEGACY_CAMERA_POSITION, t);
    c.cameraPosition = cameraPosition(c.legacyCameraPosition);
    c.legacyMaterialIds = r.legacyFlag(SP_LEGACY_MATERIAL_ID_BEHAVIOR, t);
}

void ScatterObject::gatherInputs(Config& c, const TimeValue t) {
    const ScatterParamReader r = params();
    // Without a distribution object or a scattered object, or when switched off, `c` is left as it
    // came in. The switch is read at time 0, whatever `t` is.
    if (r.count(SP_DISTRIBUTION_OBJECTS) == 0 || r.count(SP_SCATTERED_OBJECTS) == 0 ||
        !r.boolOr(SP_ENABLE, 0, true)) {
        return;
    }
    // With temporal consistency on, the instances are based on the rest pose and follow the
    // deformation to `t`. With it off, `rest` equals `t` and no deformed shapes are gathered.
    const TimeValue rest = r.boolOr(SP_TEMPORAL_CONSISTENCY, t, false) ? r.intOr(SP_REST_POSE_FRAME, t, t) : t;
    const std::unique_ptr<TexmapToIMapConverter> converter = makeDefaultConverter(t);
    {
        EvaluatingScope scope(*this);
        fillConfig(c, t, *converter);
    }

    gatherModels(c, rest);

    const int type = r.readValidatedInt(SP_SCATTER_TYPE, rest).value_or(SCATTER_ON_SURFACES);
    const bool useWeights = useDistributionWeights(r, t);
    for (int i = 0; i < r.count(SP_DISTRIBUTION_OBJECTS); ++i) {
        INode* node = r.readNode(SP_DISTRIBUTION_OBJECTS, t, i);
        // Empty list slots are skipped without renumbering, because `i` also selects the density
        // that belongs to the node.
        if (!node) {
            continue;
        }
        EvaluatingScope scope(*this);
        if (type == SCATTER_ON_SPLINES) {
            gatherSplines(c, node, rest, t);
            continue;
        }
        const SharedPtr<TriObject> tri = evalNodeTriMesh(node, rest);
        // Nodes without faces add no surface, so a position in `c.surfaces` can differ from the
        // position in the parameter list. The stored node tells which object a surface came from.
        if (!tri || tri->GetMesh().getNumFaces() == 0) {
            continue;
        }
        DistributionSurface& surface = c.surfaces.emplace();
        surface.node = node;
        fillDistributionTriangles(tri->GetMesh(), surface);
        surface.objectToWorld = toAffineTm(node->GetObjTMAfterWSM(rest));
        surface.density = ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f), nullptr, true);
        r.readMap(SP_DENSITY_MAP, t, *converter, surface.density.map);
        surface.surfaceMap = ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f),
                                        convertScatterMap(materialDiffuseTexmap(node),
                                                          r.legacyFlag(SP_LEGACY_SHADING, t), *converter),
                                        true);
        surface.weight = useWeights ? r.floatOr(SP_DISTRIBUTION_DENSITY, rest, 1.f, i) : 1.f;
        // The same node is evaluated again at `t` for its deformed frames. If it has no faces
        // then, `deformed` stays unset.
        if (t != rest) {
            const SharedPtr<TriObject> now = evalNodeTriMesh(node, t);
            if (now && now->GetMesh().getNumFaces() > 0) {
                surface.deformed = DeformedSurface{distributionTriangleFrames(now->GetMesh()),
                                                   toAffineTm(node->GetObjTMAfterWSM(t))};
            }
        }
    }
}

// Weights are used in density mode, or when at least two densities can be compared with each
// other. A single surface with density 0.3 gets weight 0.3 in density mode but 1 in count mode,
// where a lone weight has nothing to be relative to. Splines and UV patterns take no weights.
bool ScatterObject::useDistributionWeights(const ScatterParamReader& r, const TimeValue t) {
    const int type = r.readValidatedInt(SP_SCATTER_TYPE, t).value_or(SCATTER_ON_SURFACES);
    if (type == SCATTER_ON_SPLINES ||
        (type == SCATTER_ON_SURFACES && r.readValidatedInt(SP_SURFACE_TYPE, t) == SURFACE_UV_PATTERN)) {
        return false;
    }
    const ParamID densitySwitch = type == SCATTER_IN_VOLUME ? SP_INSTANCES_USE_DENSITY_VOLUME : SP_INSTANCES_USE_DENSITY;
    return r.boolOr(densitySwitch, t, false) || r.count(SP_DISTRIBUTION_DENSITY) >= 2;
}

void ScatterObject::gatherModels(Config& c, const TimeValue rest) {
    const ScatterParamReader r = params();
    // Frequencies matter only relative to each other, so a single entry is ignored and its model
    // gets 1.
    const bool withFrequency = r.count(SP_SCATTERED_FREQUENCY) > 1;
    for (int i = 0; i < r.count(SP_SCATTERED_OBJECTS); ++i) {
        INode* node = r.readNode(SP_SCATTERED_OBJECTS, rest, i);
        ::Object* object = node ? node->EvalWorldState(rest).obj : nullptr;
        if (!object || object->ClassID() == MISSING_OBJECT_CLASS_ID || object->ClassID() == PARTICLE_VIEW_CLASS_ID) {
            continue;
        }
        Box3 box;
        object->GetLocalBoundBox(rest, node, &GetCOREInterface()->GetActiveViewExp(), box);
        Model& model = c.models.emplace();
        model.node = node;
        // The corners are sorted per axis because a box may arrive inverted, as an empty `Box3`
        // does. A pmin.x of 3 with a pmax.x of -2 is stored as -2 to 3.
        model.boundingBoxMin = toPos(Point3(std::min(box.pmin.x, box.pmax.x), std::min(box.pmin.y, box.pmax.y),
                                            std::min(box.pmin.z, box.pmax.z)));
        model.boundingBoxMax = toPos(Point3(std::max(box.pmin.x, box.pmax.x), std::max(box.pmin.y, box.pmax.y),
                                            std::max(box.pmin.z, box.pmax.z)));
        model.baseTransform = modelBaseTransform(r, node, rest);
        model.rotation = orthonormalRotation(node->GetNodeTM(rest));
        model.frequency = withFrequency ? r.floatOr(SP_SCATTERED_FREQUENCY, rest, 1.f, i) : 1.f;
    }
}

void ScatterObject::gatherSplines(Config& c, INode* node, const TimeValue rest, const TimeValue t) {
    PolyShape shape = nodePolyShape(node, rest);
    const i32 first = c.splines.size();
    for (int line = 0; line < shape.numLines(); ++line) {
        DistributionSpline& spline = c.splines.emplace();
        spline.node = node;
        spline.segments = lineSegments(shape[line]);
        spline.nodeTm = toAffineTm(node->GetNodeTM(rest));
    }
    if (t == rest) {
        return;
    }
    PolyShape now = nodePolyShape(node, t);
    const AffineTm objectToWorld = toAffineTm(node->GetObjTMAfterWSM(t));
    // Lines are paired by index. If the shape has more lines at `t` than at rest, the extra ones
    // are dropped; if it has fewer, the remaining splines keep `deformed` unset.
    for (int line = 0; line < now.numLines() && first + line < c.splines.size(); ++line) {
        c.splines[first + line].deformed = DeformedSpline{lineSegments(now[line]), objectToWorld};
    }
}

} // namespace Tulmar::Vantor
