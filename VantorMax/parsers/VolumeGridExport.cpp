/*
 * Turns volume grid objects into media inside geometry groups of their own. The dispatcher calls
 * parseVolumeGrid, which checks the object's type and passes it to exportVolumeGrid; that builds
 * the medium parameters, creates the medium from them and has addMediumInstance place it in the
 * scene. The group is registered for the entry last. The parser lock is held just while the grid
 * and the node's visibility are read.
 */
#include "VantorMax/parsers/VolumeGridExport.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/NodeConversions.h"
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/VolumeGridBase.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/VolumeGridMedium.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 INVALID_GRID_MESSAGE = 69;
constexpr i32 UNREADABLE_GRID_MESSAGE = 70;
constexpr i32 NO_VELOCITY_GRID_MESSAGE = 71;
const String MEDIUM_MATERIAL_NAME(u"VolumeGridMedium");

// Starts with a line break because it is appended to a finished message.
String offendingNode(INode* node) {
    return u"\nOffending scene node: " + String(node->GetName());
}

} // namespace

// The entry must have its transformOverride set, since it is dereferenced without a check. The
// params and medium are taken over by moving, so a caller that still needs either has to keep its
// own shared pointer.
SharedPtr<IInstance> addMediumInstance(SceneParser& parser, IGeometryGroup& group, const ParsedNode& entry,
                                       const String& name, SharedPtr<IMediumParams> params,
                                       SharedPtr<IMediumWithGeometry> medium, const TimeValue t) {
    group.setVolume(std::move(medium));
    const SharedPtr<IInstance> instance = group.addInstance(*entry.transformOverride, OpaqueHandle::of(entry.node));
    writeNodeAttributes(entry, *instance);
    SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
    NativeMtlData& data = material->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        // The box around the medium is no surface of its own.
        common.set(common.opacity, constantSlot(Rgb(0.f, 0.f, 0.f, 0.f)));
        common.set(common.name, name);
    });
    data.set(data.medium, std::move(params));
    // The visibility is read under the lock, but the material is built after its release.
    RayVisibility visibility;
    {
        LockGuard guard(parser.parserLock());
        visibility = nodeRayVisibility(*entry.node, t);
    }
    instance->addMaterial(selectSharedOrBuild(std::move(material), visibility));
    return instance;
}

void exportVolumeGrid(SceneParser& parser, const ParsedNode& entry, VolumeGridBase& grid) {
    const RenderParams& params = parser.params();
    const TimeValue t = params.time;
    const RenderParams::MotionBlur& blur = params.motionBlur;
    // Without geometry blur the shutter shrinks to a single moment: start and end both equal the
    // render time.
    const TimeValue shutterStart = blur.geometryBlur ? blur.intervalStart : t;
    const TimeValue shutterEnd = blur.geometryBlur ? blur.intervalEnd : t;
    SharedPtr<VolumeGridMediumParams> mediumParams;
    {
        // The lock covers the whole export of the grid, which works with the parser's shared map
        // converter.
        LockGuard guard(parser.parserLock());
        TexmapToIMapConverter& converter = *parser.mapConverter();
        ConversionContext context(&converter, entry.node, {}, true);
        mediumParams = grid.exportMedium(converter, context, *entry.transformOverride, t, shutterStart, shutterEnd);
    }
    // No parameters means nothing to render; the scene has not been changed yet at this point.
    if (!mediumParams) {
        return;
    }
    VolumeGridMediumParamsData& data = mediumParams->data();
    // Velocity-based blur needs a named velocity grid. A missing name is just a warning, and the
    // export goes on with simple interpolation. The mode must be switched before
    // createVolumeGridMedium, which works from these parameters.
    if (data.get(data.motionBlurMode) == VolumeGridMediumParams::MotionBlurMode::VELOCITY_BASED &&
        data.get(data.velocityGridName).isEmpty()) {
        logObjectWarning(entry.node, NO_VELOCITY_GRID_MESSAGE,
                         u"No velocity grid was selected for velocity based interpolation/motion blur. Falling back "
                         u"to simple interpolation mode." +
                             offendingNode(entry.node),
                         u"Select node");
        data.set(data.motionBlurMode, VolumeGridMediumParams::MotionBlurMode::SIMPLE_INTERPOLATION);
    }
    Expected<SharedPtr<IMediumWithGeometry>, VolumeGridInitializationError> medium =
        mediumParams->createVolumeGridMedium();
    // Here the export stops with an error on the node. Kind 1 selects the unreadable-grid message,
    // any other kind the invalid-grid message.
    if (!medium) {
        const VolumeGridInitializationError& error = medium.error();
        logObjectError(entry.node, error.getKind() == 1 ? UNREADABLE_GRID_MESSAGE : INVALID_GRID_MESSAGE,
                       tulmarExceptionToString(error) + offendingNode(entry.node), u"Select node");
        return;
    }
    const SharedPtr<IMediumWithGeometry> volume = std::move(*medium);
    // A medium with empty bounds is dropped without a message.
    if (volume->bounds().isEmpty()) {
        return;
    }
    // The group is created after the last check that can end the export, so a grid that fails
    // leaves no empty group in the scene.
    const SharedPtr<IGeometryGroup> group = parser.scene().createGeometryGroup(entry.index, true);
    group->setMediumKind(IGeometryGroup::MediumKind(volume->mediumKind()));
    // The parameters are moved, this being their last use, while the medium's shared pointer is
    // copied.
    addMediumInstance(parser, *group, entry, MEDIUM_MATERIAL_NAME, std::move(mediumParams), volume, t);
    registerEntryGroup(parser, entry, group);
}

// An object of another class makes the cast return null, and the entry is then passed over
// silently.
void parseVolumeGrid(SceneParser& parser, ParsedNode& entry, ::Object* object) {
    if (VolumeGrid* const grid = pluginClassCast<VolumeGrid>(object)) {
        exportVolumeGrid(parser, entry, *grid);
    }
}

void installVolumeGridConversion(NodeConversions& conversions) {
    conversions[NodeKind::VOLUME_GRID] = parseVolumeGrid;
}

} // namespace Tulmar::Vantor
