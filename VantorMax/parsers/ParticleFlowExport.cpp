/*
 * Turns a Particle Flow group into instances of its shape meshes. The particles are updated once
 * for the frame time, then walked by index: a mesh seen for the first time gets a geometry group,
 * and each particle with a usable shape adds an instance to that group. The groups are registered
 * with the node only after the walk. The install function hands the node test and the parse to the
 * dispatcher.
 */
#include "VantorMax/parsers/ParticleFlowExport.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversions.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/maps/AttributeKeys.h"
#include "VantorMaxShared/maps/ParticleFlowData.h"

#include "maxsdk/Particles.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

/// One distinct shape mesh: its group (null when its conversion failed).
struct ParticleShape {
    SharedPtr<IGeometryGroup> group;
};

/// The particle's placement, with one sample per transform segment that follows its velocity over the shutter
/// when transform motion blur is on.
AnimatedType<AffineTm> particleTransform(const RenderParams& params, IParticleObjectExt& particles, const i32 index) {
    Matrix3 tm;
    particles.GetParticleTMByIndex(index, tm);
    const AffineTm atTime = toAffineTm(tm);
    AnimatedType<AffineTm> result(atTime);
    const RenderParams::MotionBlur& blur = params.motionBlur;
    const Point3* const speed = particles.GetParticleSpeedByIndex(index);
    const i32 segments = blur.transformSegments;
    // Without a velocity there is nothing to follow, and a segment count below 1 would divide by
    // zero in the loop.
    if (!blur.geometryBlur || segments < 1 || speed == nullptr) {
        return result;
    }
    for (i32 i = 0; i <= segments; ++i) {
        const f64 s = f64(i) / f64(segments);
        // Offset from the frame time in ticks, which scales the per-tick speed. With a shutter
        // from 0 to 80, the frame at 40 and 2 segments, the offsets are -40, 0 and 40.
        const f32 ticks = f32(f64(blur.intervalStart) * (1.0 - s) + f64(blur.intervalEnd) * s - f64(params.time));
        AffineTm sample = atTime;
        const Pos at = atTime.translationPart();
        sample.setTranslation(Pos(at.x + speed->x * ticks, at.y + speed->y * ticks, at.z + speed->z * ticks));
        result.samples().push(sample);
    }
    return result;
}

} // namespace

bool getParticleFlowObject(INode* node) {
    return node != nullptr && GetPFObject(node->GetObjectRef()) != nullptr;
}

void parseParticleFlow(SceneParser& parser, ParsedNode& entry, ::Object* object) {
    IParticleObjectExt* const particles = GetParticleObjectExtInterface(GetPFObject(object));
    if (particles == nullptr) {
        return;
    }
    const RenderParams& params = parser.params();
    const TimeValue t = params.time;
    i32 count = 0;
    {
        LockGuard guard(parser.parserLock());
        // The count is read after the update and under the same lock, so it belongs to this time.
        // A failed update leaves the scene untouched.
        if (!particles->UpdateParticles(entry.node, t)) {
            return;
        }
        count = particles->NumParticles();
    }
    MaterialLists materials;
    // Keyed by mesh pointer. An entry whose group stays null records a failed conversion, so later
    // particles with that mesh are skipped without another try.
    std::map<::Mesh*, ParticleShape> shapes;
    for (i32 i = 0; i < count; ++i) {
        ::Mesh* const mesh = particles->GetParticleShapeByIndex(i);
        if (mesh == nullptr) {
            continue;
        }
        auto [found, added] = shapes.emplace(mesh, ParticleShape());
        if (added) {
            // Materials must come before the mesh, which takes their displacement. Waiting for the
            // first shape spares a group without shapes the conversion.
            if (materials.handles.empty()) {
                parser.convertNodeMaterial(resolveRenderedMtl(entry.node->GetMtl(), t), entry.node, nullptr,
                                           materials);
            }
            SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(entry.index, false);
            Stack<MeshStep> steps;
            steps.push(MeshStep{mesh, false, t, &parser.parserLock()});
            if (parseMeshImpl(parser, nullptr, steps, materials.displacement, nullptr, *group, nullptr)) {
                found->second.group = std::move(group);
            } else {
                // The group was created in the scene before its mesh was known to convert, so it
                // has to be taken out again.
                parser.scene().removeObject(*group);
            }
        }
        const SharedPtr<IGeometryGroup>& group = found->second.group;
        if (!group) {
            continue;
        }
        const SharedPtr<IInstance> instance =
            group->addInstance(particleTransform(params, *particles, i), OpaqueHandle::of(entry.node));
        writeNodeAttributes(entry, *instance);
        const i32 materialId = particles->GetParticleMtlIDByIndex(i);
        const ParticleFlowData record{materialId, particles->GetParticleAgeByIndex(i),
                                      particles->GetParticleLifeSpanByIndex(i)};
        instance->setAttribute(hashAttributeKey(AttributeKeys::PFLOW_INSTANCE),
                               AttributeValue::of(AttributeType::RECORD, record));
        // An id past the end wraps round: id 5 with 3 handles takes handle 2. A negative id gives
        // the instance the whole list.
        if (materialId >= 0 && !materials.handles.empty()) {
            instance->addMaterial(materials.handles[materialId % materials.handles.size()]);
        } else {
            for (const SharedPtr<IMaterialHandle>& material : materials.handles) {
                instance->addMaterial(material);
            }
        }
    }
    const AnimHandle handle = Animatable::GetHandleByAnim(entry.node);
    // Registering here passes each group once, however many particles share it.
    for (const auto& [mesh, shape] : shapes) {
        if (shape.group) {
            parser.registry().registerNodeGroup(handle, shape.group);
        }
    }
    parser.registry().markMaterialSensitive(handle);
}

void installParticleFlowConversion(NodeConversions& conversions) {
    conversions.acceptsParticleFlow = getParticleFlowObject;
    conversions[NodeKind::PARTICLE_FLOW] = parseParticleFlow;
}

} // namespace Tulmar::Vantor
