/*
 * Turns evaluated 3ds Max objects into geometry groups and their instances.
 * installGeometryConversions sets one conversion for each of three geometry kinds; each passes a
 * batch of entries to convertBatch, which fills one group from the first node and lets
 * instanceGroup add an instance per entry. For meshes, parseGeometryNode gathers the mesh of each
 * motion step and parseMeshImpl copies them into one render mesh. A single list of exported source
 * faces drives the copying of corners, normals, map faces and particle indices, which keeps them
 * aligned. The step meshes are evaluated and freed under the parser's lock.
 */
#include "VantorMax/parsers/GeometryExport.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MeshNormalsCalculator.h"
#include "VantorMax/parsers/NodeConversions.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/renderElements/RenderElements.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include "maxsdk/MeshNormals.h"
#include "maxsdk/Particles.h"
#include "maxsdk/RenderElements.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/Sun.h"
#include "vantor/scene/VolumeGridMedium.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

constexpr i32 TOPOLOGY_CHANGE_MESSAGE = 29;

// The data-object groups the node conversions hand the render core, registered when the library starts (with
// this file, which the scene parser always links): nested groups before the groups that hold them.
const bool GROUPS_REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<VolumeGridMediumParams::InterpolationParams>();
    DataObjects::addDelayedGroupRegistration<VolumeGridMediumParams::MotionBlurInterval>();
    DataObjects::addDelayedGroupRegistration<Sun>();
    return true;
}();

/// The faces that reach the core: all of them, or only the visible ones.
Stack<i32> exportedFaces(::Mesh& mesh, const bool renderHidden) {
    // Position i in this list becomes face i of the render mesh, so all per-face data has to be
    // written in its order. Four faces with face 1 hidden give {0, 2, 3}. The indices ascend,
    // which appendParticleIndices relies on.
    Stack<i32> faces;
    for (i32 f = 0; f < mesh.getNumFaces(); ++f) {
        if (renderHidden || !mesh.faces[f].Hidden()) {
            faces.push(f);
        }
    }
    return faces;
}

// Testing the sum of squares catches NaN or infinity in any component at once. A finite coordinate
// whose square overflows a float, such as 1e20, also becomes the origin.
Pos finiteOrZero(const Point3& p) {
    const f32 squared = p.x * p.x + p.y * p.y + p.z * p.z;
    return std::isfinite(squared) ? Pos(p.x, p.y, p.z) : Pos(0.f, 0.f, 0.f);
}

// A zero or non-finite length is not divided by; such a normal passes through unchanged. (3, 0, 4)
// becomes (0.6, 0, 0.8).
Dir normalisedIfFinite(const Point3& n) {
    const f32 length = n.Length();
    return std::isfinite(length) && length > 0.f ? Dir(n.x / length, n.y / length, n.z / length) : Dir(n.x, n.y, n.z);
}

// Returns -1 without specified normals, which keeps that case apart from a specification holding
// zero normals.
i32 specifiedNormalCount(::Mesh& mesh) {
    MeshNormalSpec* const spec = mesh.GetSpecifiedNormals();
    return spec != nullptr ? spec->GetNumNormals() : -1;
}

// Compares counts, not the vertex indices of the faces. The face list of the first step is applied
// to the later ones, so their face counts must agree, and a mesh that gains or loses its specified
// normals between steps counts as changed.
bool sameTopology(::Mesh& a, ::Mesh& b) {
    return a.getNumVerts() == b.getNumVerts() && a.getNumFaces() == b.getNumFaces() &&
           specifiedNormalCount(a) == specifiedNormalCount(b);
}

// Copies every vertex, including those used by hidden faces alone, so the face indices stay valid
// without remapping.
void copyPositions(::Mesh& source, Mesh& target, const i32 step) {
    Stack<Pos> positions;
    positions.reserve(source.getNumVerts());
    for (i32 v = 0; v < source.getNumVerts(); ++v) {
        const Point3& p = source.getVert(v);
        positions.push(Pos(p.x, p.y, p.z));
    }
    target.setPositions(step, std::move(positions));
}

/// The specified normals per corner, or the encoded smoothing-group normals.
void copyNormals(::Mesh& source, const Stack<i32>& faces, Mesh& target, const i32 step) {
    // Specified normals take precedence over smoothing groups. They are written out three per
    // exported face, so corner c of face i is entry i * 3 + c.
    if (MeshNormalSpec* const spec = source.GetSpecifiedNormals()) {
        Stack<Dir> normals;
        normals.reserve(faces.size() * 3);
        for (const i32 f : faces) {
            for (i32 corner = 0; corner < 3; ++corner) {
                const i32 id = spec->Face(f).GetNormalID(corner);
                // An index outside the specification becomes a zero normal rather than being
                // skipped, because a missing entry would shift the normals of all later corners.
                normals.push(id >= 0 && id < spec->GetNumNormals() ? normalisedIfFinite(spec->Normal(id))
                                                                   : Dir(0.f, 0.f, 0.f));
            }
        }
        target.setNormals(step, std::move(normals));
        return;
    }
    // Here the normals are shared: the calculator returns a table of them, and each corner of an
    // exported face stores its slot in that table.
    MeshNormalsCalculator calculator(source);
    Stack<Dir> slots;
    calculator.calculateNormals(slots);
    Stack<Face> corners;
    corners.reserve(faces.size());
    for (const i32 f : faces) {
        corners.push(Face{calculator.cornerSlot(f, 0), calculator.cornerSlot(f, 1), calculator.cornerSlot(f, 2)});
    }
    target.setEncodedNormals(step, std::move(slots), std::move(corners));
}

void copyMapChannels(::Mesh& source, const Stack<i32>& faces, Mesh& target) {
    for (i32 channel = 0; channel < source.getNumMaps(); ++channel) {
        // Channels without data are passed over, so the channel numbers in the target can have
        // gaps.
        if (!source.mapSupport(channel) || source.getNumMapVerts(channel) == 0 || source.getNumMapFaces(channel) == 0) {
            continue;
        }
        MapChannel data;
        const UVVert* const vertices = source.mapVerts(channel);
        for (i32 v = 0; v < source.getNumMapVerts(channel); ++v) {
            data.vertices.push(finiteOrZero(vertices[v]));
        }
        const TVFace* const mapFaces = source.mapFaces(channel);
        // Map faces run parallel to the mesh faces, so the source face index selects both. The map
        // vertices above are copied whole and their indices need no change.
        for (const i32 f : faces) {
            const TVFace& face = mapFaces[f];
            data.faces.push(Face{i32(face.t[0]), i32(face.t[1]), i32(face.t[2])});
        }
        target.setMapChannel(channel, std::move(data));
    }
}

// Writes into face storage that must already hold faces.size() entries, as createMesh has
// arranged.
void copyFaces(::Mesh& source, const Stack<i32>& faces, Mesh& target) {
    Stack<i32> ids;
    Stack<u8> edges;
    bool oneId = true;
    for (i32 i = 0; i < faces.size(); ++i) {
        const ::Face& face = source.faces[faces[i]];
        target.faces()[i] = Face{i32(face.v[0]), i32(face.v[1]), i32(face.v[2])};
        ids.push(i32(face.getMatID()));
        // The low three bits of the flags say which of the triangle's edges are visible; 7 means
        // all three.
        edges.push(u8(face.flags & 7u));
        oneId = oneId && ids[i] == ids[0];
    }
    // A mesh with one material throughout stores a single id instead of a list. If every face was
    // hidden, the list is empty and the id is 0.
    if (oneId) {
        target.setMaterialId(ids.empty() ? 0 : ids[0]);
    } else {
        target.setMaterialIds(std::move(ids));
    }
    target.setEdgeVisibility(std::move(edges));
}

/// The render mesh of `object` at t (null for objects without one).
::Mesh* renderMesh(::Object* object, const TimeValue t, INode* node, View& view, BOOL& needDelete) {
    // Reset first so that the caller can read the flag even when there is no mesh. When it comes
    // back true, the caller owns the mesh and must delete it.
    needDelete = FALSE;
    auto* const geometry = dynamic_cast<GeomObject*>(object);
    return geometry != nullptr ? geometry->GetRenderMesh(t, node, view, needDelete) : nullptr;
}

/// The particle of each face: a particle system's mesh holds its particles' shapes one after another.
void appendParticleIndices(::Object* system, const Stack<i32>& faces, Stack<i32>& particles) {
    // First notes where each particle's faces begin, counted over the whole source mesh and not
    // over the exported faces. A particle without a shape takes up no faces.
    IParticleObjectExt* const particleSet = GetParticleObjectExtInterface(system);
    Stack<i32> firstFaces;
    i32 total = 0;
    for (i32 p = 0; particleSet != nullptr && p < particleSet->NumParticles(); ++p) {
        firstFaces.push(total);
        const ::Mesh* const shape = particleSet->GetParticleShapeByIndex(p);
        total += shape != nullptr ? shape->getNumFaces() : 0;
    }
    i32 particle = 0;
    for (const i32 f : faces) {
        // Both lists ascend, so one forward pass is enough. Shapes of 12, 0 and 12 faces begin at
        // {0, 12, 12}: face 11 belongs to particle 0, and face 12 steps past the empty particle 1
        // to particle 2.
        while (particle + 1 < firstFaces.size() && firstFaces[particle + 1] <= f) {
            ++particle;
        }
        // Without any particles to go by, each face is given index 0, so the output still has one
        // entry per exported face.
        particles.push(firstFaces.empty() ? 0 : particle);
    }
}

/// The particle record of each exported face, from the particle index the mesh export gave it.
Stack<ParticleFlowData> particleFaces(SceneParser& parser, ::Object* system, const Stack<i32>& particles) {
    Stack<ParticleFlowData> faces;
    faces.reserve(particles.size());
    // Age and life span are read from the live object, so the lock is held over the whole loop.
    // Without the particle interface both are recorded as 0.
    LockGuard guard(parser.parserLock());
    IParticleObjectExt* const particleSet = GetParticleObjectExtInterface(system);
    for (const i32 p : particles) {
        faces.push(particleSet != nullptr ? ParticleFlowData{p, particleSet->GetParticleAgeByIndex(p),
                                                             particleSet->GetParticleLifeSpanByIndex(p)}
                                          : ParticleFlowData{p, 0, 0});
    }
    return faces;
}

} // namespace

void warnTopologyChange(INode* node, const bool velocityElement) {
    String text = velocityElement ? u"Velocity render element is not supported on meshes with changing topology - "
                                    u"velocity will not be rendered for such meshes."
                                  : u"Geometry motion blur is not supported on meshes with changing topology - such "
                                    u"meshes will be rendered without the motion blur.";
    if (node != nullptr) {
        text += u"\nOffending object: " + String(node->GetName());
    }
    // The list of actions can be empty, and the warning is then logged without one.
    const Stack<LogAction> actions = makeSelectObjectAction(node, u"Select object");
    logWarningWithAction(TOPOLOGY_CHANGE_MESSAGE, text, actions.empty() ? Optional<LogAction>() : actions[0], 0);
}

// The result holds at least one time. Without segments, or when the interval is not valid for the
// object, that is the render time; otherwise n segments give n + 1 times including both ends. Four
// segments from 0 to 160 give 0, 40, 80, 120 and 160, so the render time need not be among them.
Stack<TimeValue> geometryStepTimes(const RenderParams& params, ::Object& object) {
    const RenderParams::MotionBlur& blur = params.motionBlur;
    const i32 segments = blur.geometrySegments;
    if (segments < 1 || !blur.isValidOverMotionInterval(object)) {
        return {params.time};
    }
    Stack<TimeValue> times;
    for (i32 i = 0; i <= segments; ++i) {
        const f64 s = f64(i) / f64(segments);
        times.push(TimeValue(f64(blur.intervalStart) * (1.0 - s) + f64(blur.intervalEnd) * s));
    }
    return times;
}

// Returns false when a step has no mesh or the first mesh has no faces. The caller then has to
// deal with the unfilled group, as convertBatch does by removing it.
bool parseGeometryNode(SceneParser& parser, INode* node, ::Object* object, const Stack<DisplacementData>& displacement,
                       IGeometryGroup& group, Stack<i32>* particles) {
    RenderParams& params = parser.params();
    const TimeValue t = params.time;
    const bool particleSystem = object->IsParticleSystem() != FALSE;

    Stack<MeshStep> steps;
    bool complete = true;
    const Stack<TimeValue> times = geometryStepTimes(params, *object);
    for (i32 i = 0; i < times.size(); ++i) {
        MeshStep step;
        step.lock = &parser.parserLock();
        step.time = times[i];
        // A particle system is evaluated for the first step alone. The later entries keep the
        // number of steps right but carry no mesh, so parseMeshImpl must not read theirs.
        if (i > 0 && particleSystem) {
            steps.push(step);
            continue;
        }
        // One lock covers the evaluation, the mesh request and the private copy, so no other
        // holder of the lock can evaluate the object in between. It is released between steps.
        LockGuard guard(parser.parserLock());
        ::Object* const atStep = step.time == t ? object : node->EvalWorldState(step.time).obj;
        BOOL needDelete = FALSE;
        step.mesh = atStep != nullptr ? renderMesh(atStep, step.time, node, params.view, needDelete) : nullptr;
        if (step.mesh == nullptr) {
            complete = false;
            // Leaves the loop instead of returning, because the meshes gathered so far still have
            // to be freed below.
            break;
        }
        step.owned = needDelete != FALSE;
        if (times.size() > 1 && !step.owned) {
            // A later evaluation may change the object's cached mesh.
            step.mesh = new ::Mesh(*step.mesh);
            step.owned = true;
        }
        steps.push(step);
    }
    // The object is passed on for particle systems alone; a non-null pointer is what tells
    // parseMeshImpl to reuse the first step's mesh.
    const bool exported = complete && parseMeshImpl(parser, node, steps, displacement,
                                                    particleSystem ? object : nullptr, group, particles);
    // Runs after success and failure alike, and must come after parseMeshImpl, which reads these
    // meshes without taking them over. Meshes that still belong to their object are left alone.
    for (MeshStep& step : steps) {
        if (step.owned) {
            LockGuard guard(*step.lock);
            delete step.mesh;
        }
    }
    if (times.size() > 1) {
        // Leaves the object's cached state at the render time for the other batches of the object.
        LockGuard guard(parser.parserLock());
        node->EvalWorldState(t);
    }
    return exported;
}

// Needs at least one step, and the first must have a mesh. The meshes remain the caller's.
bool parseMeshImpl(SceneParser& parser, INode* node, Stack<MeshStep>& steps,
                   const Stack<DisplacementData>& displacement, ::Object* particleObject, IGeometryGroup& group,
                   Stack<i32>* particles) {
    ::Mesh& first = *steps[0].mesh;
    // Leaves the group untouched.
    if (first.getNumFaces() == 0) {
        return false;
    }
    // Particle systems skip the comparison because their later steps have no mesh to compare.
    if (particleObject == nullptr) {
        for (i32 i = 1; i < steps.size(); ++i) {
            if (sameTopology(first, *steps[i].mesh)) {
                continue;
            }
            if (isDevelopmentEnviro()) {
                DebugLogger::instance().log(
                    u"debug", u"Tulmar::Vantor::SceneParser::parseMeshImpl", u"GeometryExport", __LINE__,
                    u"Aborting motion blur for object with " + String::fromInt(first.getNumFaces()) + u" faces");
            }
            warnTopologyChange(node, parser.params().holdsEnabledVelocityElement());
            // Drops the blur and starts again with the first step alone. The recursion goes one
            // level deep, since a single step has nothing to differ from. The copied step shares
            // its mesh pointer with the caller's list, which still does the freeing.
            group.clear();
            Stack<MeshStep> single;
            single.push(steps[0]);
            return parseMeshImpl(parser, node, single, displacement, nullptr, group, particles);
        }
    }
    const Stack<i32> faces = exportedFaces(first, parser.params().rendHidden != FALSE);
    // The second argument counts segments, not steps: three steps give 2, and a mesh without blur
    // gives 0.
    Mesh& mesh = group.createMesh(faces.size(), steps.size() - 1);
    // Only positions and normals are stored per step. For particles each step receives the same
    // first mesh, so the shape does not change over the interval.
    for (i32 i = 0; i < steps.size(); ++i) {
        ::Mesh& source = particleObject != nullptr ? first : *steps[i].mesh;
        copyPositions(source, mesh, i);
        copyNormals(source, faces, mesh, i);
    }
    // Maps, corners, material ids and edge flags are taken from the first step and serve all
    // steps, which is why the topology has to match.
    copyMapChannels(first, faces, mesh);
    copyFaces(first, faces, mesh);
    mesh.setDisplacement(displacement);
    if (particleObject != nullptr && particles != nullptr) {
        appendParticleIndices(particleObject, faces, *particles);
    }
    return true;
}

// An entry that comes from a source node is registered under both handles, so the group can be
// found through either node.
void registerEntryGroup(SceneParser& parser, const ParsedNode& entry, const SharedPtr<IGeometryGroup>& group) {
    const AnimHandle handle = Animatable::GetHandleByAnim(entry.node);
    parser.registry().registerNodeGroup(handle, group);
    if (entry.instance && entry.instance->sourceNode != nullptr) {
        parser.registry().registerNodeGroup(Animatable::GetHandleByAnim(entry.instance->sourceNode), group);
        parser.registry().markMaterialSensitive(handle);
    }
}

// The batch must not be empty: its first entry names the group and supplies the node to fill it
// from, and the other entries share the result.
Stack<SharedPtr<IInstance>> convertBatch(SceneParser& parser, const Stack<i32>& entries,
                                         const Function<bool(INode*, IGeometryGroup&)>& fill) {
    const ParsedNode& first = parser.entries()[entries[0]];
    const SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(first.index, false);
    if (!fill(first.node, *group)) {
        // Nothing was filled in, so the group is taken out of the scene and the caller gets an
        // empty list instead of instances.
        parser.scene().removeObject(*group);
        return {};
    }
    return instanceGroup(parser, entries, group);
}

// Returns one instance per entry in the order of the batch. Each entry must have its transform
// override set, as it is dereferenced without a test.
Stack<SharedPtr<IInstance>> instanceGroup(SceneParser& parser, const Stack<i32>& entries,
                                          const SharedPtr<IGeometryGroup>& group) {
    Stack<SharedPtr<IInstance>> instances;
    Stack<AnimHandle> users;
    for (const i32 n : entries) {
        const ParsedNode& entry = parser.entries()[n];
        instances.push(group->addInstance(*entry.transformOverride, OpaqueHandle::of(entry.node)));
        if (entry.instance && entry.instance->sourceNode != nullptr) {
            registerEntryGroup(parser, entry, group);
        } else {
            // Plain nodes, the most of a batch, register together under one lock.
            users.push(Animatable::GetHandleByAnim(entry.node));
        }
    }
    // Called even when the list is empty because every entry came from a source node.
    parser.registry().registerNodeGroup(users, group);
    return instances;
}

void installGeometryConversions(NodeConversions& conversions) {
    conversions[GeometryKind::MESH] = [](SceneParser& parser, const Stack<i32>& entries, ::Object* object,
                                         const Stack<DisplacementData>& displacement) {
        static constexpr u64 PARTICLE_FACES_KEY = hashAttributeKey(AttributeKeys::PFLOW_PRIMITIVE);
        Stack<i32> particles;
        // Non-null for particle systems alone, so for other objects the list stays empty and the
        // attribute step below is skipped.
        Stack<i32>* const particleOutput = object->IsParticleSystem() ? &particles : nullptr;
        // The lambda refers to locals of this conversion, which works because convertBatch calls
        // it before returning and does not keep it.
        Stack<SharedPtr<IInstance>> instances = convertBatch(parser, entries, [&](INode* node, IGeometryGroup& group) {
            return parseGeometryNode(parser, node, object, displacement, group, particleOutput);
        });
        if (!particles.empty()) {
            // Maps such as the particle age read each face's particle from the instance (the dispatcher keeps it
            // when it writes the node's attributes).
            const AttributeValue faces = encodeParticleFaces(particleFaces(parser, object, particles));
            // The faces belong to the shared group, so one encoded value serves every instance of
            // the batch.
            for (const SharedPtr<IInstance>& instance : instances) {
                if (instance) {
                    instance->setAttribute(PARTICLE_FACES_KEY, faces);
                }
            }
        }
        return instances;
    };
    // Strands, like the elements below, take no displacement; the argument is unnamed and dropped.
    conversions[GeometryKind::STRANDS] = [](SceneParser& parser, const Stack<i32>& entries, ::Object* object,
                                            const Stack<DisplacementData>&) {
        return convertBatch(parser, entries,
                            [&](INode* node, IGeometryGroup& group) { return parseStrandObject(object, node, group); });
    };
    conversions[GeometryKind::ELEMENTS] = [](SceneParser& parser, const Stack<i32>& entries, ::Object* object,
                                             const Stack<DisplacementData>&) {
        return convertBatch(parser, entries, [&](INode* node, IGeometryGroup& group) {
            return parseElementObject(parser, object, node, group, false);
        });
    };
}

} // namespace Tulmar::Vantor
