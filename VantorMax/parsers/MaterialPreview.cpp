/*
 * Prepares a material-editor render, first its settings and then its scene.
 * applyDerivedRenderSettings fills the preview's settings store from a few editor values and a
 * fixed table. setupMaterialPreviewScene reads quality and light values from the core's settings,
 * measures the sample object through findFirstMeshNode and previewObjectSize, converts the sample
 * node's material and hands everything to the core.
 */
#include "VantorMax/parsers/MaterialPreview.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/SceneParser.h"

#include "tulmar/math/Rgb.h"

#include <algorithm>
#include <utility>

namespace Tulmar::Vantor {

namespace {

constexpr i32 MTL_EDITOR_QUALITY = 1027;
constexpr i32 MTL_EDITOR_CUSTOM = 160;
constexpr i32 MTL_EDITOR_LIGHTS_INTENSITY = 1068;
constexpr i32 MTL_EDITOR_LIGHTS_SIZE = 1069;
/// The core's mark of a preview render, written once the preview scene is set up.
constexpr i32 PREVIEW_MARK = 816;

/// The size the core's preview scene takes when the material editor shows no object.
constexpr f32 DEFAULT_OBJECT_SIZE = 100.f;
/// Sample object classes (by the first word of their class id) that are sized their own way.
constexpr ULONG SAMPLE_CLASS_BY_LARGEST_EXTENT = 12;
constexpr ULONG SAMPLE_CLASS_BY_LOWER_Z = 840;

} // namespace

void applyDerivedRenderSettings(IMaxSettings& settings, const IMaxSettings& source) {
    // These four follow the user's editor choices. None of their ids occurs in the fixed table
    // below, so the table does not overwrite them.
    for (const i32 id : {MTL_EDITOR_QUALITY, MTL_EDITOR_CUSTOM, MTL_EDITOR_LIGHTS_INTENSITY, MTL_EDITOR_LIGHTS_SIZE}) {
        settings.setPropertyAt(id, source.getPropertyAt(id, 0, nullptr, 0), 0, 0);
    }
    // The preview's fixed look: one quick pass of a simple, evenly lit scene.
    const std::pair<i32, Property> fixed[] = {
        {120, Property(2)},
        {102, Property(1)},
        {103, Property(1)},
        {170, Property(1)},
        {285, Property(false)},
        {144, Property(1)},
        {117, Property(6)},
        {114, Property(100)},
        {193, Property(Rgb(0.f, 0.f, 0.f))},
        {192, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {148, Property(3.f)},
        {108, Property(2.f)},
        {332, Property(2.f)},
        {346, Property(0.f)},
        {347, Property(0.f)},
        {348, Property(0.f)},
        {349, Property(0.f)},
        {368, Property(false)},
        {383, Property(false)},
        {816, Property(-1)},
        {109, Property(32)},
        {139, Property(3)},
        {142, Property(1.5f)},
    };
    // The literal's type in the table decides which kind of Property is built, so 2 and 2.f are
    // not interchangeable. Property 816 is in the table too, and setupMaterialPreviewScene writes
    // the same -1 again through the core's settings.
    for (const auto& [id, value] : fixed) {
        settings.setPropertyAt(id, value, 0, 0);
    }
}

INode* findFirstMeshNode(INode* root) {
    if (root == nullptr) {
        return nullptr;
    }
    // A node can evaluate to no object, hence the null test. CanConvertToType only asks whether a
    // mesh is possible and converts nothing.
    if (::Object* const object = root->EvalWorldState(0).obj;
        object != nullptr && object->CanConvertToType(triObjectClassID) != 0) {
        return root;
    }
    // The search stops at the first hit, so the order of the children decides which mesh is
    // measured.
    for (int i = 0; i < root->NumberOfChildren(); ++i) {
        if (INode* const found = findFirstMeshNode(root->GetChildNode(i))) {
            return found;
        }
    }
    return nullptr;
}

f32 previewObjectSize(INode* sampleNode) {
    // A null sample node is passed straight on: the search returns null for it, and the default
    // size follows.
    INode* const mesh = findFirstMeshNode(sampleNode);
    ::Object* const object = mesh != nullptr ? mesh->EvalWorldState(0).obj : nullptr;
    if (object == nullptr) {
        return DEFAULT_OBJECT_SIZE;
    }
    Box3 box;
    // The box is in the object's local space, so a scale on the node does not enter the size.
    object->GetLocalBoundBox(0, mesh, &GetCOREInterface()->GetActiveViewExp(), box);
    Point3 extent;
    for (int axis = 0; axis < 3; ++axis) {
        // Ordering the corners on each axis keeps the extent from being negative: corners at z 10
        // and -10 give 20 either way round.
        extent[axis] = std::max(box.pmin[axis], box.pmax[axis]) - std::min(box.pmin[axis], box.pmax[axis]);
    }
    // The size is half an enlarged extent or a depth below the origin. For extents 20, 30 and 40,
    // the largest-extent class gives 40 * 1.55 * 0.5 = 31 and the default gives 40 * 1.33 * 0.5 =
    // 26.6; a lower z of -25 gives 25 in the remaining case.
    switch (object->ClassID().PartA()) {
    case SAMPLE_CLASS_BY_LARGEST_EXTENT:
        return std::max({extent.x, extent.y, extent.z}) * 1.55f * 0.5f;
    case SAMPLE_CLASS_BY_LOWER_Z:
        return -box.pmin.z;
    default:
        return extent.z * 1.33f * 0.5f;
    }
}

void setupMaterialPreviewScene(RenderParams& renderer, IRenderingCore& core) {
    ISettings& settings = *core.getSettings();
    INode* const sampleNode = renderer.viewNode;
    MaterialPreviewParams params;
    params.objectSize = previewObjectSize(sampleNode);
    params.quality = settings.getProperty(MTL_EDITOR_QUALITY).asFloat();
    params.lightsSize = settings.getProperty(MTL_EDITOR_LIGHTS_SIZE).asFloat();
    params.lightsIntensity = settings.getProperty(MTL_EDITOR_LIGHTS_INTENSITY).asFloat();
    // Either a tone operator or a radiosity plug-in is enough to ask for the custom scene.
    params.customScene = renderer.toneOperator != nullptr || renderer.radiosity != nullptr;
    MaterialLists materials;
    // Without a sample node the material list stays empty, and the core still gets its preview
    // scene at the default size.
    if (sampleNode != nullptr) {
        SceneParser parser(core, renderer);
        parser.convertNodeRecordMaterial(ParsedNode(sampleNode, -1), materials);
    }
    core.setupMaterialPreview(params, materials.handles);
    settings.setProperty(PREVIEW_MARK, Property(-1));
}

} // namespace Tulmar::Vantor
