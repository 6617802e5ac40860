/*
 * Multiplies the colour and intensity of a light-mix layer into the scene itself. The scene form
 * of applyLightMixToScene fixes one time, changes the environment slots, then gathers the group's
 * nodes and objects and hands the objects to the light pass and the nodes to the material pass.
 * The gathering may replace shared objects, so it has to finish before the light pass. The light
 * and environment passes build on the values they find, so applying a layer twice compounds it.
 */
#include "VantorMax/renderElements/LightMixScene.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Vantor {

namespace {

const Class_ID COLOR_TEX_CLASS_ID(0x68426dca, 0x372362d4);
constexpr ParamID COLOR_TEX_COLOR = 52;
constexpr ParamID LIGHT_MTL_EMIT_LIGHT = 162;
/// The render core's code of light-select elements.
constexpr i32 LIGHT_SELECT_ELEMENT_TYPE = 1006;

/// Collects the group's nodes and objects; `table` receives each node once, in list order.
NodesAndObjects collect(const Stack<OpaqueHandle>& handles, std::vector<INode*>& table) {
    // Handles that are null, no longer in the scene or without an object are dropped here, so the
    // later passes may use the nodes and objects unchecked.
    NodesAndObjects result;
    table.clear();
    for (const OpaqueHandle& handle : handles) {
        auto* const node = static_cast<INode*>(handle.pointer());
        if (node == nullptr || !isNodeInScene(node, WALK_XREF_SCENES) || node->GetObjectRef() == nullptr) {
            continue;
        }
        result.objects.insert(node->GetObjectRef());
        // The node set is ordered by address; the table exists to keep the order of the list. The
        // linear search keeps a node listed twice from entering it again.
        if (std::ranges::find(table, node) == table.end()) {
            table.push_back(node);
        }
        result.nodes.insert(node);
    }
    return result;
}

// The alpha of the colour takes no part in the product.
Color multiplied(const Point3& value, const AColor& color) {
    return Color(value.x * color.r, value.y * color.g, value.z * color.b);
}

} // namespace

NodesAndObjects getAllINodesAndUniqueObjects(const Stack<OpaqueHandle>& handles) {
    std::vector<INode*> table;
    NodesAndObjects result = collect(handles, table);
    IInstanceMgr* const instances = IInstanceMgr::GetInstanceMgr();
    // Gathers the instances of the group's nodes, inside the group or not. The later size
    // comparison counts on a node being in its own instance list.
    std::set<INode*> allInstances;
    for (INode* node : result.nodes) {
        INodeTab found;
        instances->GetInstances(*node, found);
        for (int i = 0; i < found.Count(); ++i) {
            allInstances.insert(found[i]);
        }
    }
    // Example: lamps A, B and C share one object. A group of A and B gives 3 instances against 2
    // nodes, so the objects are split and C keeps its light. A group of A, B and C gives 3 against
    // 3, and the shared object stays, to be tinted once because the object set holds it once.
    if (allInstances.size() != result.nodes.size()) {
        INodeTab unique;
        for (INode* node : table) {
            unique.Append(1, &node);
        }
        instances->MakeObjectsUnique(unique, IInstanceMgr::MAKE_UNIQUE_INDIVIDUALLY);
        DebugLogger::instance().log(u"lightmix", u"Tulmar::Vantor::getAllINodesAndUniqueObjects",
                                    u"renderElements/LightMixScene", __LINE__, u"Making unique");
        // The nodes now refer to new objects, so the object set from the first pass is out of date
        // and is gathered again.
        result = collect(handles, table);
    }
    return result;
}

void applyLightMixToEnvironments(const TimeValue t, const Stack<OpaqueHandle>& environments, const AColor& color,
                                 const f32 intensity) {
    Renderer* const renderer = GetCOREInterface()->GetCurrentRenderer(false);
    if (renderer == nullptr || renderer->ClassID() != VANTOR_RENDERER_CLASS_ID) {
        // The slots are the renderer's settings: with another renderer there are none to change.
        DebugLogger::instance().log(u"lightmix", u"Tulmar::Vantor::applyLightMixToEnvironments",
                                    u"renderElements/LightMixScene", __LINE__,
                                    u"The production renderer is not Vantor: the environment is left as it is.");
        return;
    }
    IParamBlock2* const block = renderer->GetParamBlock(0);
    const Stack<BackgroundSource> slots = readRendererBackground(block, t);
    for (const OpaqueHandle& entry : environments) {
        // The pointer is a slot number, not an address, as LightSelectElement::fillElementParams
        // packs it. It must not be dereferenced, and a null pointer is the valid slot 0.
        const auto k = i32(uintptr_t(entry.pointer()));
        if (k < 0 || k >= slots.size()) {
            continue;
        }
        Texmap* map = slots[k].map;
        // A slot without a map shows its plain colour. A colour texture of that colour takes its
        // place, so that the correction has a map to wrap.
        if (map == nullptr) {
            map = static_cast<Texmap*>(GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, COLOR_TEX_CLASS_ID));
            if (map == nullptr || map->GetParamBlock(0) == nullptr) {
                continue;
            }
            const AColor& slotColor = slots[k].color;
            map->GetParamBlock(0)->SetValue(COLOR_TEX_COLOR, t, Color(slotColor.r, slotColor.g, slotColor.b));
        }
        // When no correction map results, the slot keeps what it had.
        if (Texmap* const corrected = wrapInColorCorrection(map, color, intensity)) {
            setRendererBackgroundMap(block, corrected, k, t);
        }
    }
}

void applyLightMixToLights(const TimeValue t, const std::set<::Object*>& objects, const AColor& color,
                           const f32 intensity) {
    for (::Object* const object : objects) {
        // Objects that implement LightmixModifiable change their own parameters; the continue
        // keeps the generic light code from multiplying them a second time.
        if (auto* const modifiable = dynamic_cast<LightmixModifiable*>(object)) {
            modifiable->applyLightMix(color, intensity);
            continue;
        }
        if (object->SuperClassID() != LIGHT_CLASS_ID) {
            continue;
        }
        auto* const light = static_cast<LightObject*>(object);
        light->SetIntensity(t, light->GetIntensity(t) * intensity);
        // Photometric lights take the tint in their filter colour, other lights in their RGB
        // colour. A filter of (1, 0.5, 0.5) under a tint of (0.5, 1, 0.2) becomes (0.5, 0.5, 0.1).
        if (auto* const photometric = dynamic_cast<LightscapeLight*>(light)) {
            Point3 filter = multiplied(photometric->GetRGBFilter(t), color);
            photometric->SetRGBFilter(t, filter);
        } else {
            Point3 rgb = multiplied(light->GetRGBColor(t), color);
            light->SetRGBColor(t, rgb);
        }
    }
}

void applyLightMixToMaterials(const TimeValue t, const std::set<INode*>& nodes, const AColor& color,
                              const f32 intensity) {
    // A material can sit on several nodes or several times in one tree; this set keeps it from
    // being tinted more than once per call.
    std::set<Mtl*> handled;
    for (INode* const node : nodes) {
        visitMtlTree(node->GetMtl(), [&](Mtl* mtl) {
            auto* const modifiable = dynamic_cast<LightmixModifiable*>(mtl);
            IParamBlock2* const block = mtl->GetParamBlock(0);
            // The order of the tests matters: the emission parameter is read after the cast has
            // shown a material of the right kind, and the insert comes last so that just the
            // materials really changed are recorded.
            if (modifiable != nullptr && block != nullptr && block->GetInt(LIGHT_MTL_EMIT_LIGHT, t) != 0 &&
                handled.insert(mtl).second) {
                modifiable->applyLightMix(color, intensity);
            }
            return true;
        });
    }
}

bool applyLightMixToScene(const RenderElementParams::LightSelect& group, const AColor& color, const f32 intensity) {
    // The rest layer names no nodes or slots of its own, so there is nothing to change, and it is
    // refused before the scene is touched.
    if (group.get(group.includeRest)) {
        return false;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    applyLightMixToEnvironments(t, group.get(group.includedEnvironments), color, intensity);
    const NodesAndObjects scene = getAllINodesAndUniqueObjects(group.get(group.includedNodes));
    applyLightMixToLights(t, scene.objects, color, intensity);
    applyLightMixToMaterials(t, scene.nodes, color, intensity);
    return true;
}

bool applyLightMixToScene(const IFrameBuffer& frameBuffer, const i32 element, const Stack<Rgb>& values,
                          const f32 factor) {
    const Optional<RenderElementData> data = frameBuffer.getElement(element);
    // A channel without data gives no type and fails the next test, which is why data can be
    // dereferenced below it.
    const Optional<i32> type = data ? data->elementType() : NONE;
    if (!type || *type != LIGHT_SELECT_ELEMENT_TYPE || values.empty()) {
        return false;
    }
    const Rgb& colour = values[0];
    return applyLightMixToScene(data->get(data->lightSelect), AColor(colour.r, colour.g, colour.b, colour.a), factor);
}

} // namespace Tulmar::Vantor
