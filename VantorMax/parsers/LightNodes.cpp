/*
 * Turns light nodes into scene content along two paths, which installLightConversions hooks into
 * the dispatcher. The system's light becomes a geometry group with one instance and an emitting
 * material; a 3ds Max light becomes a light shader behind an adapter. Both paths resolve the base
 * object under the parser lock and return before creating anything if the light is off or of
 * another class. In the first path the geometry comes before the emission colour, because the
 * colour is evaluated from the surface area. The exclude list query for scripted lights and the
 * sky map search stand apart from both.
 */
#include "VantorMax/parsers/LightNodes.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MaxLight.h"
#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversionHelpers.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"

#include "vantor/scene/MaterialHandle.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr i32 ZERO_SCALE_LIGHT_MESSAGE = 17;
/// Lights that answer this interface are photometric: their output is in other units.
const Interface_ID PHOTOMETRIC_LIGHT_INTERFACE(0x30331006, 0x2454bd3);
constexpr f32 PHOTOMETRIC_SCALE = 1.f / 33.f;
const Class_ID STANDARD_LIGHT_CLASSES[] = {OMNI_LIGHT_CLASS_ID, SPOT_LIGHT_CLASS_ID, DIR_LIGHT_CLASS_ID,
                                           FSPOT_LIGHT_CLASS_ID, TDIR_LIGHT_CLASS_ID};
/// The system's colour map: the only map that leaves a sphere light ideal.
const Class_ID COLOR_MAP_CLASS_ID(0x68426dca, 0x372362d4);
/// The largest normalised time of a light step: the last step stays inside the last sample interval.
constexpr f32 LAST_STEP_TIME = 0.9999999f;

/// The node's base object at t with scripted light wrappers stepped through (under the evaluation lock).
::Object* baseLightObject(SceneParser& parser, INode* node, const TimeValue t) {
    LockGuard guard(parser.parserLock());
    return resolveScriptedLight(findBaseObject(node, t));
}

/// The transform a normalised time `s` (0 to 1) of the way through the samples, linear between two neighbours.
AffineTm transformAt(const AnimatedType<AffineTm>& samples, const f32 s) {
    // With fewer than two samples there are no neighbours to blend, and the index limit below
    // would become negative.
    if (samples.sampleCount() < 2) {
        return samples.first();
    }
    // With 5 samples and s = 0.6 the position is 2.4, so samples 2 and 3 are blended with weight
    // 0.4.
    const f32 position = s * f32(samples.sampleCount() - 1);
    // The limit matters at s = 1: with 5 samples the position is 4, but `below` stays 3 and the
    // weight becomes 1, which gives the last sample without reading past it.
    const i32 below = std::min(i32(position), samples.sampleCount() - 2);
    return interpolate(samples[below], samples[below + 1], position - f32(below));
}

/// Whether any sample scales its three axes apart (by more than 1e-4).
bool isNonUniformlyScaled(const AnimatedType<AffineTm>& samples) {
    // At least sample 0 is examined, even when the sample count is 0.
    for (i32 i = 0; i < std::max(1, samples.sampleCount()); ++i) {
        const AffineTm& tm = samples[i];
        const f32 x = length(tm.axis(0));
        const f32 y = length(tm.axis(1));
        const f32 z = length(tm.axis(2));
        if (std::abs(x - y) > 1e-4f || std::abs(y - z) > 1e-4f || std::abs(x - z) > 1e-4f) {
            return true;
        }
    }
    return false;
}

// Scales the three axes and leaves the translation alone, so the object grows around its own
// origin and does not move.
AffineTm scaledLinearPart(AffineTm tm, const f32 factor) {
    for (i32 a = 0; a < 3; ++a) {
        tm.setAxis(a, tm.axis(a) * factor);
    }
    return tm;
}

/// The emitter's place at each light step: positions and rotations as the emission stores them.
void writeEmitterSteps(SceneParser& parser, const AnimatedType<AffineTm>& samples, const Interval& valid,
                       EmissionData& emission) {
    const RenderParams::MotionBlur& blur = parser.params().motionBlur;
    const i32 segments = blur.transformSegments;
    // The light counts as still when its validity interval covers both ends of the shutter
    // interval.
    const bool moves = !(valid.InInterval(blur.intervalStart) && valid.InInterval(blur.intervalEnd));
    // Without segments there is one step, never a division by zero.
    const i32 steps = blur.geometryBlur && moves && segments >= 1 ? segments + 1 : 1;
    Stack<StaticArray<f32, 4>> positions;
    Stack<StaticArray<f32, 12>> rotations;
    for (i32 i = 0; i < steps; ++i) {
        // With 4 segments there are 5 steps, at 0, 0.25, 0.5, 0.75 and 0.9999999.
        const f32 s = steps > 1 ? std::min(f32(i) / f32(segments), LAST_STEP_TIME) : 0.f;
        const AffineTm tm = transformAt(samples, s);
        const Pos p = tm.translationPart();
        positions.push(StaticArray<f32, 4>{p.x, p.y, p.z, 1.f});
        const AffineTm rotation = rotationOfTransform(tm);
        StaticArray<f32, 12> rows{};
        for (i32 r = 0; r < 3; ++r) {
            for (i32 c = 0; c < 4; ++c) {
                // The matrix is stored row by row, four values to a row: row 1, column 2 lands at
                // index 6. Column 3 comes from the transform unchanged, since rotationOfTransform
                // rewrites just columns 0 to 2.
                rows[4 * r + c] = rotation(r, c);
            }
        }
        rotations.push(rows);
    }
    emission.set(emission.positions, positions);
    emission.set(emission.rotations, rotations);
}

/// The samples with every linear part scaled by the light's width at the sample's time (the shutter interval
/// spread over the samples).
AnimatedType<AffineTm> scaleByWidth(SceneParser& parser, IParamBlock2* pb, AnimatedType<AffineTm> samples) {
    const RenderParams::MotionBlur& blur = parser.params().motionBlur;
    if (samples.isStatic()) {
        // A negative width counts as zero here and in the loop below, so the sphere is never
        // mirrored by its width.
        const f32 width = std::max(0.f, readPblockFloat(pb, LIGHT_WIDTH, parser.params().time));
        samples.setStatic(scaledLinearPart(samples.staticValue(), width));
        return samples;
    }
    const i32 count = samples.sampleCount();
    for (i32 i = 0; i < count; ++i) {
        const f64 s = count > 1 ? f64(i) / f64(count - 1) : 0.0;
        // The first sample falls on the start of the interval and the last on its end: with 3
        // samples over ticks 0 to 160, sample 1 reads the width at tick 80. The width can
        // therefore be animated across the shutter.
        const TimeValue at = TimeValue(f64(blur.intervalStart) * (1.0 - s) + f64(blur.intervalEnd) * s);
        samples.samples()[i] = scaledLinearPart(samples.samples()[i], std::max(0.f, readPblockFloat(pb, LIGHT_WIDTH, at)));
    }
    return samples;
}

// A light coloured by a texture needs the mesh. The sphere stays ideal if the colour mode is not
// the map mode, if the map slot is empty or if the map is the system's colour map.
bool keepsIdealSphere(IParamBlock2* pb, const TimeValue t) {
    if (readPblockIntInRange(pb, LIGHT_COLOR_MODE, t) != i32(LightColorMode::TEXMAP)) {
        return true;
    }
    Texmap* const map = readPblockTexmap(pb, LIGHT_TEXMAP, t);
    return map == nullptr || map->ClassID() == COLOR_MAP_CLASS_ID;
}

} // namespace

// Newton's iteration for the polar factor: the matrix is averaged with its inverse transpose again
// and again, which drives each stretch towards 1. A uniform scale of 2 goes to 1.25, 1.025 and
// then about 1.0003. The sign of the determinant is kept, so a mirrored transform stays mirrored.
// The work is done in doubles and rounded to f32 at the end.
AffineTm rotationOfTransform(const AffineTm& tm) {
    AffineTm result = tm;
    f64 m[3][3];
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 3; ++c) {
            m[r][c] = tm(r, c);
        }
    }
    for (i32 round = 0;; ++round) {
        // The inverse transpose is the cofactor matrix over the determinant.
        const f64 det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                        m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                        m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // A singular or non-finite matrix has no usable inverse, so the iteration stops with the
        // values reached so far. If that happens in the first round, the linear part comes back as
        // it was passed in.
        if (det == 0.0 || !std::isfinite(det)) {
            break;
        }
        f64 next[3][3];
        for (i32 r = 0; r < 3; ++r) {
            for (i32 c = 0; c < 3; ++c) {
                // The cyclic indices bring the cofactor's sign with them, so no alternating factor
                // is needed. For r = 0 and c = 1 the term is m12 * m20 - m10 * m22, already with
                // the right sign.
                const i32 r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                const f64 cofactor = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
                next[r][c] = 0.5 * (m[r][c] + cofactor / det);
            }
        }
        // The change is measured as the largest column sum of absolute differences. Overwriting m
        // in this loop is harmless because `next` is already complete.
        f64 largest = 0.0;
        for (i32 c = 0; c < 3; ++c) {
            f64 sum = 0.0;
            for (i32 r = 0; r < 3; ++r) {
                sum += std::abs(next[r][c] - m[r][c]);
                m[r][c] = next[r][c];
            }
            largest = std::max(largest, sum);
        }
        // At least 101 rounds are run; after that the first round that changes the matrix by no
        // more than 0.001 ends the loop.
        if (round >= 100 && largest <= 0.001) {
            break;
        }
    }
    for (i32 r = 0; r < 3; ++r) {
        for (i32 c = 0; c < 3; ++c) {
            result(r, c) = f32(m[r][c]);
        }
    }
    return result;
}

bool parseLightMesh(SceneParser& parser, INode* node, Light& light, IGeometryGroup& group) {
    MeshStep step;
    step.lock = &parser.parserLock();
    step.time = parser.params().time;
    {
        LockGuard guard(parser.parserLock());
        // The shape mesh is copied while the lock is held, so the export below works on a private
        // copy after the lock is released.
        step.mesh = new ::Mesh(light.emitterShapeMesh(step.time));
    }
    step.owned = true;
    Stack<MeshStep> steps;
    steps.push(step);
    const bool exported = parseMeshImpl(parser, node, steps, {DisplacementData()}, nullptr, group, nullptr);
    delete step.mesh;
    return exported;
}

// The order of the steps matters: checks first, then the emitter steps from the unscaled samples,
// then the geometry and its area, then the colour evaluated from that area, and the switcher last.
void parseLight(SceneParser& parser, ParsedNode& entry) {
    INode* const node = entry.node;
    const TimeValue t = parser.params().time;
    Light* const light = pluginClassCast<Light>(baseLightObject(parser, node, t));
    if (light == nullptr) {
        return;
    }
    IParamBlock2* const pb = light->GetParamBlock(0);
    if (!readPblockInt(pb, LIGHT_ON, t)) {
        return;
    }
    const LightShape shape = LightShape(readPblockIntInRange(pb, LIGHT_SHAPE, t));
    const f32 width = readPblockFloat(pb, LIGHT_WIDTH, t);
    const f32 height = readPblockFloat(pb, LIGHT_HEIGHT, t);
    const bool needsHeight = shape == LightShape::RECTANGLE || shape == LightShape::CYLINDER;
    // A light without extent has no surface to emit from. The height counts for rectangles and
    // cylinders alone, so a disk or sphere with height 0 is kept.
    if (width <= 1e-6f || (needsHeight && height <= 1e-6f)) {
        return;
    }
    AnimatedType<AffineTm> samples = *entry.transformOverride;
    if (samples.isStatic() && !isRegular(samples.staticValue())) {
        logObjectWarning(node, ZERO_SCALE_LIGHT_MESSAGE,
                         u"Vantor Light with zero scale will be ignored.\nOffending scene node: " +
                             String(node->GetName()),
                         u"Select light");
        return;
    }

    // Created after the early returns, so an ignored light leaves no empty group in the scene.
    const SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(entry.index, false);
    Interval valid;
    {
        LockGuard guard(parser.parserLock());
        // Needed before the emission is written, because writeEmitterSteps decides from this
        // interval whether the light moves.
        valid = light->ObjectValidity(t);
    }
    SharedPtr<NativeMtlHandle> native = makeShared<NativeMtlHandle>();
    NativeMtlData& data = native->data();
    const bool occludes = readPblockInt(pb, LIGHT_OCCLUDE_OTHER_LIGHTS, t);
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        // The occlusion is written just for lights that do not block others; otherwise the field
        // keeps the value it was created with.
        if (!occludes) {
            common.set(common.occlusion, ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)));
        }
        common.set(common.name, u"light_" + String(node->GetName()));
    });

    const bool flat = shape == LightShape::RECTANGLE || shape == LightShape::DISK;
    const IesLoad ies = light->loadIesProfile(false);
    const ExcludedNodes excluded = readNodeTabParam(pb, LIGHT_EXCLUDE_LIST, LIGHT_EXCLUDE_INCLUDE_MODE);
    // First of two commits to the emission group. The colour follows in the second one, once the
    // area is known.
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        emission.set(emission.enabled, true);
        emission.set(emission.shadowcatcherIlluminator, readPblockInt(pb, LIGHT_SHADOWCATCHER_ILLUMINATOR, t));
        writeEmitterSteps(parser, samples, valid, emission);
        // Directionality and two-sided emission are read for rectangles and disks; the other
        // shapes keep the defaults.
        if (flat) {
            emission.set(emission.directionality, readPblockFloat(pb, LIGHT_DIRECTIONALITY, t));
            emission.set(emission.twoSided, readPblockInt(pb, LIGHT_TWOSIDED, t));
        }
        emission.set(emission.profile, SharedPtr<Entity>(ies.profile));
        // Sharpness is 1 if a profile was loaded and the switch is on, so the switch has no effect
        // without a profile.
        emission.set(emission.iesSharpness, ies.profile && readPblockInt(pb, LIGHT_IES_SHARPNESS, t) ? 1.f : 0.f);
        emission.set(emission.excludeList, excluded);
        emission.set(emission.visibleInCaustics, readPblockInt(pb, LIGHT_VISIBLE_CAUSTICS, t));
    });

    f32 sizeFactor = 1.f;
    // A non-uniform scale would turn the sphere into an ellipsoid, so such a light takes the mesh
    // path.
    if (shape == LightShape::SPHERE && !isNonUniformlyScaled(samples) && keepsIdealSphere(pb, t)) {
        group->addSphere(SpherePrimitive{Pos(0.f, 0.f, 0.f), 1.f, 0});
        // The primitive has radius 1, so the width is moved into the instance transform. This must
        // happen before the instance is added.
        samples = scaleByWidth(parser, pb, std::move(samples));
        sizeFactor = width;
    } else {
        parseLightMesh(parser, node, *light, *group);
    }
    // The group knows just the unit sphere, so its area is multiplied by the width squared: width
    // 10 turns about 12.57 into about 1257. For a mesh the factor stays 1.
    const f32 area = f32(group->surfaceArea(0)) * sizeFactor * sizeFactor;
    const SharedPtr<IInstance> instance = group->addInstance(samples, OpaqueHandle::of(node));
    writeNodeAttributes(entry, *instance);

    Texmap* map = nullptr;
    Point3 color;
    f32 intensity = 0.f;
    {
        LockGuard guard(parser.parserLock());
        light->evalEmission(t, area, map, color, intensity, valid);
    }
    TexmapToIMapConverter* const converter = parser.mapConverter();
    // Without a map, or without a converter, the slot gets no map and the evaluated colour and
    // intensity stand alone.
    SharedPtr<IMap> converted = map != nullptr && converter != nullptr ? converter->convert(map, node, false) : nullptr;
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        emission.set(emission.color,
                     MaterialMapSlot(Rgb(color.x, color.y, color.z, 1.f), std::move(converted), true, intensity));
    });

    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& rays = switcher->data();
    rays.set(rays.baseMaterial, SharedPtr<IMaterialHandle>(native));
    rays.set(rays.gi, true);
    rays.set(rays.direct, readPblockInt(pb, LIGHT_VISIBLE_DIRECTLY, t));
    rays.set(rays.reflect, readPblockInt(pb, LIGHT_VISIBLE_REFL, t));
    rays.set(rays.refract, readPblockInt(pb, LIGHT_VISIBLE_REFR, t));
    // Uses the direct entry set above, so a light hidden from direct view gets no separate direct
    // material.
    if (rays.get(rays.direct) && readPblockInt(pb, LIGHT_NONDIRECTIONAL_FAKE, t)) {
        setNondirectionalDirectMaterial(data, rays);
    }
    // Clearing first leaves the switcher as the instance's one material.
    instance->clearMaterials();
    instance->addMaterial(switcher);
    registerEntryGroup(parser, entry, group);
}

void parseMaxLight(SceneParser& parser, ParsedNode& entry) {
    INode* const node = entry.node;
    const TimeValue t = parser.params().time;
    auto* const light = dynamic_cast<GenLight*>(baseLightObject(parser, node, t));
    if (light == nullptr || !light->GetUseLight()) {
        return;
    }
    f32 scale = 1.f;
    // The photometric test comes first, so these lights need not appear in the class list. A light
    // without the interface must match one of the listed classes exactly and keeps the scale 1.
    if (light->GetInterface(PHOTOMETRIC_LIGHT_INTERFACE) != nullptr) {
        scale = PHOTOMETRIC_SCALE;
    } else if (std::find(std::begin(STANDARD_LIGHT_CLASSES), std::end(STANDARD_LIGHT_CLASSES), light->ClassID()) ==
               std::end(STANDARD_LIGHT_CLASSES)) {
        return;
    }
    SharedPtr<MaxLight> adapter;
    {
        LockGuard guard(parser.parserLock());
        // The adapter is constructed under the lock because it is given the live light and node;
        // adding it to the scene happens after the lock is released.
        adapter = makeShared<MaxLight>(light, MaxLight::Context::of(parser), node, t, parser.params().interactive,
                                       scale);
    }
    parser.scene().addLightShader(OpaqueHandle::of(node), adapter);
    parser.registry().setLightObject(Animatable::GetHandleByAnim(node), node);
}

ExcludedNodes getScriptedLightExcludeList(INode* node) {
    // The node is named by its handle: a name comes from the scene and must never become script text.
    const String find = u"l = maxOps.getNodeByHandle " + String::fromInt(i64(node->GetHandle())) + u"\n";
    // The include list is asked for first and the first answer wins. An empty set is still an
    // answer: an empty include list ends the search and the exclude list is not asked for.
    for (const auto& [property, include] : {std::pair{u"l.includeList", true}, std::pair{u"l.excludeList", false}}) {
        if (const Optional<std::unordered_set<OpaqueHandle>> nodes = runNodeQueryScript(find + property)) {
            ExcludedNodes list;
            list.include = include;
            for (const OpaqueHandle& handle : *nodes) {
                list.nodes.push(handle);
            }
            return list;
        }
    }
    return {};
}

SkyTex* findSkyTex(Texmap* map) {
    if (map == nullptr) {
        return nullptr;
    }
    if (SkyTex* const sky = pluginClassCast<SkyTex>(map)) {
        return sky;
    }
    for (int i = 0; i < map->NumSubTexmaps(); ++i) {
        // The on switch is checked for sub-maps alone; the map passed by the caller has no slot
        // here to test. An active but empty slot is handled by the null test at the start of the
        // recursive call.
        if (!map->SubTexmapOn(i)) {
            continue;
        }
        if (SkyTex* const sky = findSkyTex(map->GetSubTexmap(i))) {
            return sky;
        }
    }
    return nullptr;
}

void installLightConversions(NodeConversions& conversions) {
    // The object argument is left unused, because both parse functions resolve the base object
    // from the node themselves.
    conversions[NodeKind::OWN_LIGHT] = [](SceneParser& parser, ParsedNode& entry, ::Object*) {
        parseLight(parser, entry);
    };
    conversions[NodeKind::MAX_LIGHT] = [](SceneParser& parser, ParsedNode& entry, ::Object*) {
        parseMaxLight(parser, entry);
    };
}

} // namespace Tulmar::Vantor
