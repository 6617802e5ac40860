/*
 * Converts the host's render elements, or the bake elements of one node, into records of the
 * render core's frame buffer while the handler is being constructed. The constructor empties the
 * frame buffer's element list, decides whether elements apply to this render, and then takes the
 * bake path or the scene path. Both paths size mSlots to the host's list and pass usable elements
 * through addToCore, so slot i goes on describing host element i for the later save. The scene
 * path also collects light-select names, which drive the light-mix layer settings and the overlap
 * warnings.
 */
#include "VantorMax/renderElements/RenderElementsHandler.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/renderElements/BakeElements.h"
#include "VantorMax/renderElements/RenderElements.h"

#include "tulmar/core/DebugLogger.h"
#include "vantor/render/MessageIds.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

// These ids address the same values twice: through the settings' properties and, at the same
// number, in the renderer's parameter block.
constexpr i32 LIGHTMIX_COLORS = 362;
constexpr i32 LIGHTMIX_INTENSITIES = 363;
constexpr i32 LIGHTMIX_SWITCHES = 381;
constexpr i32 MAX_FRAME_BUFFER = 1;

/// The render parameters' extension query whose non-zero answer means the render uses no elements.
constexpr ULONG_PTR NO_ELEMENTS_COMMAND = 200;

/// Element names per included light or environment, in handle order, names in the order met.
using OverlapMap = std::map<u64, Stack<String>>;

/// The light-mix layers follow their light-select element by name when elements are added, removed or
/// reordered.
void reconcileLightMixLayers(IMaxSettings& settings, const Stack<String>& previous, const Stack<String>& names,
                             const TimeValue t) {
    // The caller has to read `previous` before this call, because this assignment replaces the
    // stored names.
    settings.setProperty(SettingId::LIGHTMIX_ELEMENT_NAMES, Property(names));
    Stack<Rgb> colors = settings.getProperty(LIGHTMIX_COLORS).asVec3Array();
    Stack<f32> intensities = settings.getProperty(LIGHTMIX_INTENSITIES).asFloatArray();
    Stack<bool> switches = settings.getProperty(LIGHTMIX_SWITCHES).asBoolArray();
    IParamBlock2* const block = settings.getParamBlock();
    for (i32 i = 0; i < names.size(); ++i) {
        // A layer that kept its position already has its values at the right index.
        if (i < previous.size() && previous[i] == names[i]) {
            continue;
        }
        // Values move from the old index j to the new index i. With previous A, B and names B, A,
        // layer 0 takes block entry 1 and layer 1 takes block entry 0. A name without an old
        // position has nothing to carry over.
        const i32 j = previous.find(names[i]);
        if (j < 0 || block == nullptr) {
            continue;
        }
        if (j < block->Count(LIGHTMIX_COLORS)) {
            // Fills the gap so that index i exists before it is assigned: with one colour and i =
            // 3, three white entries are pushed. Intensities are padded with 1 and switches with
            // true in the same way.
            while (colors.size() <= i) {
                colors.push(Rgb(1.f, 1.f, 1.f));
            }
            // Read from the block, not from `colors`, whose entries may already have been
            // overwritten by an earlier pass of this loop. An animated value is taken at time t.
            const Point3 c = block->GetPoint3(LIGHTMIX_COLORS, t, j);
            colors[i] = Rgb(c.x, c.y, c.z);
        }
        if (j < block->Count(LIGHTMIX_INTENSITIES)) {
            while (intensities.size() <= i) {
                intensities.push(1.f);
            }
            intensities[i] = block->GetFloat(LIGHTMIX_INTENSITIES, t, j);
        }
        if (j < block->Count(LIGHTMIX_SWITCHES)) {
            while (switches.size() <= i) {
                switches.push(true);
            }
            switches[i] = block->GetInt(LIGHTMIX_SWITCHES, t, j) != 0;
        }
    }
    // Written back after the loop, so that the block still held the old order while entries were
    // being moved.
    settings.setProperty(LIGHTMIX_COLORS, Property(colors));
    settings.setProperty(LIGHTMIX_INTENSITIES, Property(intensities));
    settings.setProperty(LIGHTMIX_SWITCHES, Property(switches));
}

void warnOverlaps(const OverlapMap& environments, const OverlapMap& nodes) {
    const auto warn = [](const OverlapMap& map, const auto& describe) {
        for (const auto& [handle, names] : map) {
            if (names.size() > 1) {
                logWarning(MessageId::ELEMENT_OVERLAP,
                           u"There is more than one Light Select render element that includes " + describe(handle) +
                               u". LightMix result might come out too bright because of this.\nThe render "
                               u"elements are: " +
                               String::join(names, u", ") + u".");
            }
        }
    };
    // Environment handles carry a number and are printed as one; node handles carry the node's
    // address and are turned back into a pointer to get its name.
    warn(environments, [](const u64 handle) { return u"environment map " + String::fromInt(i64(handle)); });
    warn(nodes, [](const u64 handle) {
        auto* const node = reinterpret_cast<INode*>(uintptr_t(handle));
        return u"light object '" + String(node->GetName()) + u"'";
    });
}

} // namespace

RenderElementsHandler::RenderElementsHandler(IRenderingCore& core, ConversionContext* context, RenderParams& params)
    : mCore(&core) {
    const Tulmar::Detail::FunctionElapsedTime trace(u"Function call",
                                                    u"Tulmar::Vantor::RenderElementsHandler::RenderElementsHandler");
    // Done ahead of the early returns, so a render without elements does not keep those of the
    // render before it.
    mCore->getFrameBuffer()->clearElements();
    const SharedPtr<ISettings> coreSettings = mCore->getSettings();
    auto* const settings = dynamic_cast<IMaxSettings*>(coreSettings.get());
    mInteractive = params.interactive;
    if (settings == nullptr || (mInteractive && settings->getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool())) {
        // An inactive handler leaves mSlots empty and makes saveRenderElements return at once.
        mActive = false;
        return;
    }
    ElementSetup setup;
    setup.time = params.time;
    setup.camera = params.viewNode;
    setup.interactive = mInteractive;
    setup.velocityPass = params.velocityPass;
    setup.rendererBlock = settings->getParamBlock();
    setup.context = context;

    // Baking is settled before the element manager is asked for, so mManager stays null and the
    // scene's own elements are not converted.
    mBaking = params.bakeNode != nullptr;
    if (mBaking) {
        convertBakeElements(setup, params.bakeNode, params.width, params.height);
        return;
    }
    if (static_cast<RendParams&>(params).Execute(NO_ELEMENTS_COMMAND) != 0) {
        mActive = false;
        return;
    }
    mManager = params.GetRenderElementMgr();
    if (mManager == nullptr || !mManager->GetElementsActive()) {
        mActive = false;
        return;
    }
    // The host's element windows stay on only if its own frame buffer is the one in use.
    if (mManager->GetDisplayElements() && settings->getProperty(SettingId::VFB_TYPE).asInt() != MAX_FRAME_BUFFER) {
        mManager->SetDisplayElements(FALSE);
    }
    convertRenderElements(setup, *settings);
}

// `flag` refers to the element's own elementFlag, which takes the flag the frame buffer gives the
// new record. `added` counts accepted records and becomes the slot number: if the second of three
// elements has no type, the slots hold 0, NO_TYPE and 1.
void RenderElementsHandler::addToCore(const i32 index, IRenderElement* element, i32& flag, RenderElementData& data,
                                      i32& added) {
    if (!data.elementType()) {
        mSlots[size_t(index)].number = NO_TYPE;
        return;
    }
    IFrameBuffer& frameBuffer = *mCore->getFrameBuffer();
    flag = frameBuffer.getElementFlag(frameBuffer.addElement(data));
    mSlots[size_t(index)] = ElementSlot{element, added++};
}

void RenderElementsHandler::convertRenderElements(const ElementSetup& setup, IMaxSettings& settings) {
    const i32 n = mManager->NumRenderElements();
    if (n == 0) {
        return;
    }
    // Elements skipped below keep the default slot, a null element with NOT_OWN, so list positions
    // do not shift.
    mSlots.assign(size_t(n), ElementSlot{});
    const Stack<String> previous = settings.getProperty(SettingId::LIGHTMIX_ELEMENT_NAMES).asStringArray();
    Stack<String> layers;
    OverlapMap environments;
    OverlapMap nodes;
    bool lightMixPresent = false;
    i32 added = 0;
    for (i32 i = 0; i < n; ++i) {
        RenderElementBase* const element = asOwnRenderElement(mManager->GetRenderElement(i));
        if (element == nullptr || !element->IsEnabled()) {
            continue;
        }
        RenderElementData data;
        element->fillElementData(setup, data);
        addToCore(i, element, element->elementFlag, data, added);
        const String name(element->ElementName());
        if (element->ClassID() == LIGHT_SELECT_ELEMENT_CLASS_ID) {
            // The push order sets the light-mix layer order, so it follows the host's list.
            layers.push(name);
            const RenderElementParams::LightSelect group = data.get(data.lightSelect);
            for (const OpaqueHandle& handle : group.get(group.includedEnvironments)) {
                environments[u64(uintptr_t(handle.pointer()))].push(name);
            }
            for (const OpaqueHandle& handle : group.get(group.includedNodes)) {
                nodes[u64(uintptr_t(handle.pointer()))].push(name);
            }
        } else if (element->ClassID() == LIGHT_MIX_ELEMENT_CLASS_ID) {
            lightMixPresent = true;
        }
    }
    // The rest layer comes last: two light-select elements A and B give the layers A, B, rest.
    layers.push(REST_LAYER_NAME);
    reconcileLightMixLayers(settings, previous, layers, setup.time);
    // Overlapping selections brighten the sum that a light mix builds, so without such an element
    // there is nothing to warn about.
    if (lightMixPresent) {
        warnOverlaps(environments, nodes);
    }
}

void RenderElementsHandler::convertBakeElements(const ElementSetup& setup, INode* bakeNode, const i32 width,
                                                const i32 height) {
    auto* const bake = static_cast<INodeBakeProperties*>(bakeNode->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    if (bake == nullptr) {
        return;
    }
    const i32 n = bake->GetnBakeElements();
    mSlots.assign(size_t(n), ElementSlot{});
    i32 added = 0;
    for (i32 i = 0; i < n; ++i) {
        MaxBakeElement* const candidate = bake->GetBakeElement(i);
        if (candidate == nullptr || !candidate->IsEnabled()) {
            continue;
        }
        // Taken from the host's element, since the error for an unsupported one needs the name
        // too.
        const String name(candidate->ElementName());
        BakeElementBase* const element = asOwnBakeElement(candidate);
        if (element == nullptr) {
            logError(MessageId::BAKE_43,
                     u"Element '" + name + u"' is not supported by Vantor texture baking and will be ignored.");
            continue;
        }
        int w = 0;
        int h = 0;
        element->GetOutputSz(w, h);
        // A different size is reported but does not drop the element; it is converted like the
        // others.
        if (w != width || h != height) {
            logWarning(MessageId::BAKE_44,
                       u"Element '" + name + u"' has resolution " + String::fromInt(w) + u"x" +
                           String::fromInt(h) + u", but the bake render resolution is " +
                           String::fromInt(width) + u"x" + String::fromInt(height) +
                           u".\nVantor does not support texture baking to different resolutions, the higher "
                           u"resolution will be used.");
        }
        RenderElementData data;
        element->fillElementData(setup, data);
        addToCore(i, element, element->elementFlag, data, added);
    }
}

} // namespace Tulmar::Vantor
