/*
 * Converts the fluid simulator's particle and grid objects into scene geometry groups, instances
 * and materials. parseFluid is the entry: particles are drawn as primitives or as a medium
 * depending on their render mode, and grids become either ordinary geometry or a medium.
 * FluidObjectAccess reads the plug-in's data, while the code here decides the path, reports
 * unsupported cases against the node and builds the scene objects. Both medium paths end in
 * addFluidMedium. Particle and medium groups are registered under the node's handle, so that a
 * later update can find and remove them.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/FluidObjectAccess.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversionHelpers.h"

#include "maxsdk/ForeignPlugins.h"

#include "tulmar/core/Exception.h"
#include "vantor/render/MessageIds.h"

namespace Tulmar::Vantor {

namespace {

const String FOAM_NAME = u"EmberonFdFoam";

/// The render mode of particles drawn as a medium of their own.
constexpr i32 RENDER_MODE_VOLUME = 4;
constexpr i32 RENDER_MODE_POINTS = 3;

bool isOrvoGrid(::Object* object) {
    return object->ClassID() == Orvo::ORVO_VOLUME_GRID_CLASS_ID;
}

// Modes 0 and 2 share a primitive here but differ in particleMode, where 0 goes with 1 instead;
// the two switches have to cover the same modes. The medium mode does not get here, since
// parseFluid sends it to parseFluidFoam.
i32 primitiveType(const i32 renderMode) {
    switch (renderMode) {
    case 0:
    case 2:
        return 0;
    case 1:
        return 1;
    case RENDER_MODE_POINTS:
        return 2;
    default:
        throw StopException(u"NodeParser", __LINE__);
    }
}

ParticleMtlData::ParticleMode particleMode(const i32 renderMode) {
    switch (renderMode) {
    case 0:
    case 1:
        return ParticleMtlData::ParticleMode::BUBBLE;
    case 2:
        return ParticleMtlData::ParticleMode::SPLASHES;
    case RENDER_MODE_POINTS:
        return ParticleMtlData::ParticleMode::POINTS;
    default:
        throw StopException(u"NodeParser", __LINE__);
    }
}

/// `positions` moved by the velocities over `offset` ticks.
Stack<Pos> movedPositions(const Stack<Pos>& positions, const Stack<Dir>& velocities, const f32 offset) {
    Stack<Pos> moved;
    moved.reserve(positions.size());
    for (i32 i = 0; i < positions.size(); ++i) {
        // Tolerates a velocity list shorter than the positions; every position still yields one
        // result, so the indices keep matching the radii.
        const Dir v = i < velocities.size() ? velocities[i] : Dir();
        moved.push(positions[i] + v * offset);
    }
    return moved;
}

} // namespace

bool SceneParser::motionBlurOn() const {
    const RenderParams::MotionBlur& blur = mParams.motionBlur;
    // A shutter that opens and closes at the same tick counts as no blur, which spares a second
    // set of positions.
    return blur.geometryBlur && blur.intervalStart != blur.intervalEnd;
}

void SceneParser::convertAsGeometry(ParsedNode& entry, ::Object* object) {
    BatchMap batches;
    // The index comes from pointer arithmetic, so the entry must be a reference into mEntries and
    // not a copy.
    collectGeometryEntry(batches, true, object, entry, i32(&entry - mEntries.data()), GeometryKind::MESH);
    convertBatches(batches);
}

void SceneParser::parseFluid(ParsedNode& entry, ::Object* object) {
    FluidObjectAccess access(object);
    if (object->ClassID() == EmberonFD::PARTICLE_CLASS_ID) {
        if (!parseFluidFoamChecked(entry, access)) {
            return;
        }
        // For versions below this, parseFluidFoamChecked has already warned in an interactive
        // render; skipping the call avoids a second message for the node.
        if (access.foamInteractiveSupported()) {
            checkFluidInteractive(entry.node, object, access);
        }
        if (access.readRenderMode(time()) == RENDER_MODE_VOLUME) {
            parseFluidFoam(entry, access);
        } else {
            parseFluidParticles(entry, access);
        }
        return;
    }
    checkFluidInteractive(entry.node, object, access);
    // Class 0 needs no version check here, as it takes the ordinary mesh path; parseFluidVolume
    // tells classes 1 and 2 apart.
    if (access.classifyVolumeMode(time()) == 0) {
        convertAsGeometry(entry, object);
        return;
    }
    parseFluidVolume(entry, object, access);
}

// More than a check: in an interactive render, prepareInteractive sets the simulator object to the
// render's time and shutter, and a message is reported only when that cannot be done. Conversion
// goes on either way.
void SceneParser::checkFluidInteractive(INode* node, ::Object* object, const FluidObjectAccess& access) {
    if (!interactive()) {
        return;
    }
    const RenderParams::MotionBlur& blur = mParams.motionBlur;
    if (access.prepareInteractive(time(), motionBlurOn(), blur.intervalStart, blur.intervalEnd)) {
        return;
    }
    if (isOrvoGrid(object)) {
        reportNodeProblem(node, MessageId::INTERACTIVE_FLUID_68,
                          u"Interactive rendering does not fully support OrvoVolumeGrid for the currently installed "
                          u"version of Orvo. The minimum required version is Orvo 4.0");
    } else {
        reportNodeProblem(node, MessageId::INTERACTIVE_FLUID_67,
                          u"Interactive rendering does not fully support the currently installed version of "
                          u"EmberonFD. The minimum required version is EmberonFD " +
                              FLUID_MIN_VERSION_TEXT);
    }
}

bool SceneParser::parseFluidFoamChecked(ParsedNode& entry, const FluidObjectAccess& access) {
    if (!access.foamVolumeSupported()) {
        reportNodeProblem(entry.node, MessageId::FOAM,
                          u"To render EmberonFD Foam with Vantor, you need to install newer version of EmberonFD. The "
                          u"minimum supported version of EmberonFD is " +
                              FLUID_FOAM_VOLUME_VERSION_TEXT);
        return false;
    }
    // Only a warning: the foam is still converted, in contrast to the case above.
    if (interactive() && !access.foamInteractiveSupported()) {
        reportNodeProblem(entry.node, MessageId::FOAM,
                          u"To render EmberonFD Foam properly with Vantor interactive, you need to install newer "
                          u"version of EmberonFD. The minimum supported version of EmberonFD is " +
                              FLUID_FOAM_INTERACTIVE_VERSION_TEXT);
    }
    return true;
}

void SceneParser::parseFluidParticles(ParsedNode& entry, const FluidObjectAccess& access) {
    INode* const node = entry.node;
    const TimeValue t = time();
    // Read before any scene object is created, so a node without particle data leaves no empty
    // group behind.
    const std::unique_ptr<FluidParticleData> data = access.readParticles(node, *mConverter, t);
    if (!data) {
        return;
    }
    if (data->cutter) {
        reportNodeProblem(node, MessageId::FOAM, u"We do not currently support cutter geometry for EmberonFD Foam. ");
    }
    const i32 renderMode = access.readRenderMode(t);
    // Decided once, because the particle set is created with or without motion and the channel
    // handling below has to agree.
    const bool motion = data->hasVelocitiesChannel() && data->velocityScale > 0.f && motionBlurOn();
    const i32 count = data->particleCount();
    const SharedPtr<IGeometryGroup> group = scene().createGeometryGroup(entry.index, true);
    // Point rendering carries no shading block and uses size 1.
    const f32 size = data->shading ? data->shading->particleSize : 1.f;
    const SharedPtr<ParticleSet> particles = group->createParticleSet(motion, count, primitiveType(renderMode), size);
    // The identity placement takes the channel's positions as they are, without the node's
    // transform.
    const SharedPtr<IInstance> instance = group->addInstance(AffineTm::identity(), OpaqueHandle::of(node));
    writeNodeAttributes(entry, *instance);

    Stack<Pos> positions;
    data->getPositionsChannel(positions);
    data->getRadiiChannel(particles->radii);
    // Keeps one radius per particle, matching the count the set was created with, even when the
    // channel could not be read.
    particles->radii.resize(count);
    if (motion) {
        data->getVelocitiesChannel(particles->velocities);
        const RenderParams::MotionBlur& blur = mParams.motionBlur;
        // Velocities count per frame, while the shutter is in ticks. With 160 ticks per frame,
        // scale 1 and a shutter opening 80 ticks after t, the offset is 80 / 160 = 0.5, so a
        // particle moves by half its velocity; an opening before t gives a negative offset and
        // moves it back.
        const f32 perTick = data->velocityScale / f32(GetTicksPerFrame());
        particles->positions = movedPositions(positions, particles->velocities, f32(blur.intervalStart - t) * perTick);
        particles->closePositions =
            movedPositions(positions, particles->velocities, f32(blur.intervalEnd - t) * perTick);
    } else {
        particles->positions = std::move(positions);
    }
    particles->positions.resize(count);

    const SharedPtr<ParticleMtlHandle> material = makeShared<ParticleMtlHandle>();
    ParticleMtlData& mtl = material->data();
    commitGroup(mtl, mtl.common, [&](CommonMtlData& common) { common.set(common.name, FOAM_NAME); });
    mtl.set(mtl.diffuse, data->colour);
    mtl.set(mtl.diffuseMultiplier, data->parameter8);
    mtl.set(mtl.particleMode, particleMode(renderMode));
    // readParticles fills either the point sizes or the shading, so one of these branches applies:
    // the first for point rendering, the other for the remaining modes.
    if (data->pointSize) {
        mtl.set(mtl.radius, (*data->pointSize)[0]);
        mtl.set(mtl.alphaMultiplier, (*data->pointSize)[1]);
        mtl.set(mtl.shadowStrength, (*data->pointSize)[2]);
    } else if (data->shading) {
        const FluidParticleShading& shading = *data->shading;
        if (shading.separateEnvironment) {
            reportNodeProblem(node, MessageId::FOAM,
                              u"We do not support separate environment map for EmberonFD Foam. Particles will use the "
                              u"same environment map(s) as the rest of the scene geometry.");
        }
        mtl.set(mtl.ior, shading.ior);
        mtl.set(mtl.highlightsWidth, shading.highlightsWidth);
        mtl.set(mtl.highlightsStrength, shading.highlightsStrength);
        mtl.set(mtl.reflection, shading.reflection);
        mtl.set(mtl.reflectionCutOff, shading.reflectionCutOff);
        mtl.set(mtl.bounces, shading.bounces);
    }
    // Comes after the last channel read: positions, radii and velocities have been copied by now.
    data->releaseChannelSource();
    instance->addMaterial(selectSharedOrBuild(material, visibilityOf(*node, t)));
    instance->bindParticleSet(particles);
    mRegistry.registerNodeGroup(Animatable::GetHandleByAnim(node), group);
}

void SceneParser::parseFluidFoam(ParsedNode& entry, const FluidObjectAccess& access) {
    const Optional<FluidGridSource> source = access.getGridSource(entry.node);
    if (!source) {
        return;
    }
    const Optional<FluidGridDescription> description = access.describeParticleVolume(entry.node, time());
    if (!description) {
        return;
    }
    // Foam passes an identity placement and no motion blur here; the node's transform is applied
    // to the instance in addFluidMedium.
    addFluidMedium(entry,
                   makeShared<EmberonFdMediumParams>(source->grid, *description, AffineTm::identity(), false));
}

void SceneParser::parseFluidVolume(ParsedNode& entry, ::Object* object, const FluidObjectAccess& access) {
    INode* const node = entry.node;
    if (access.mode() == FluidObjectAccess::MODE_UNSUPPORTED) {
        if (isOrvoGrid(object)) {
            reportNodeProblem(node, MessageId::VOLUME_MODE_58,
                              u"The installed version of Orvo is not fully supported. The minimum required version "
                              u"to render OrvoVolumeGrid is Orvo 4.0.");
        } else {
            reportNodeProblem(node, MessageId::VOLUME_MODE_56,
                              u"The installed version of EmberonFD is not fully supported. The minimum supported "
                              u"version of EmberonFD is " +
                                  FLUID_MIN_VERSION_TEXT);
        }
        return;
    }
    if (access.classifyVolumeMode(time()) == 2) {
        reportNodeProblem(node, MessageId::VOLUME_MODE_57,
                          u"EmberonFD/Orvo VolumeGrid in Isosurface rendering mode is currently not supported.");
        return;
    }
    const Optional<FluidGridSource> source = access.getGridSource(node);
    if (!source) {
        return;
    }
    // Needs entry.transformOverride to hold a value; it is dereferenced here and again in
    // addFluidMedium.
    const Optional<FluidGridDescription> description =
        access.describeVolumeGrid(node, *entry.transformOverride, time());
    if (!description) {
        return;
    }
    // A singular grid transform has no inverse: such a grid has no volume to render.
    const Optional<AffineTm> placement = description->gridTransform.inverse();
    if (!placement) {
        return;
    }
    // The description maps object space to cells; the medium is given the inverse, which leads
    // from cells back to the object.
    addFluidMedium(entry, makeShared<EmberonFdMediumParams>(source->grid, *description, *placement, motionBlurOn()));
}

void SceneParser::addFluidMedium(ParsedNode& entry, const SharedPtr<EmberonFdMediumParams>& params) {
    const SharedPtr<EmberonFdMedium>& medium = params->medium();
    // Leaving here, before the scene is touched, avoids a group without a volume.
    if (!medium) {
        return;
    }
    INode* const node = entry.node;
    const SharedPtr<IGeometryGroup> group = scene().createGeometryGroup(entry.index, true);
    group->setMediumKind(IGeometryGroup::MediumKind(medium->mediumKind()));
    // The group and the material below refer to the same medium: the group gets the medium itself,
    // the material the parameters it came from.
    group->setVolume(medium);
    const SharedPtr<IInstance> instance = group->addInstance(*entry.transformOverride, OpaqueHandle::of(node));
    writeNodeAttributes(entry, *instance);
    const SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
    NativeMtlData& data = material->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.name, FOAM_NAME); });
    data.set(data.medium, SharedPtr<IMediumParams>(params));
    instance->addMaterial(selectSharedOrBuild(material, visibilityOf(*node, time())));
    mRegistry.registerNodeGroup(Animatable::GetHandleByAnim(node), group);
}

} // namespace Tulmar::Vantor
