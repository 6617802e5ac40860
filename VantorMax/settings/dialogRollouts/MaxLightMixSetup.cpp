/*
 * Sorts the scene's lights into three groupings, kept once for all lights and once for the visible
 * ones, and later turns the grouping chosen by mode and flags into render elements. The
 * constructor fills these lists and the environment names; counting and applying only read them,
 * looking each node up again by its handle. Applying replaces the LightSelect elements already
 * present and sets the stored light mix values back to neutral before it adds the new elements.
 */
#include "VantorMax/settings/dialogRollouts/MaxLightMixSetup.h"

#include "VantorMax/renderElements/RenderElements.h"
#include "VantorMax/settings/MaxSettings.h"

#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Vantor {

namespace {

// LightSelect element parameters.
constexpr ParamID INCLUDED_NODES = 750;
constexpr ParamID USE_DENOISE = 751;
constexpr ParamID ADD_ENVIRONMENT = 752;
constexpr ParamID NODE_SOURCE = 753;
constexpr ParamID ENVIRONMENT_INDEX = 754;
// Render core LightMix settings.
constexpr i32 LIGHT_MIX_COLORS = 362;
constexpr i32 LIGHT_MIX_INTENSITIES = 363;
constexpr i32 LIGHT_MIX_SWITCHES = 381;

// Bits of the flags argument, so they combine: 3 asks for hidden lights and denoising together.
constexpr i32 INCLUDE_HIDDEN = 1;
constexpr i32 DENOISE = 2;

// Returns a separate list, so a caller may remove the found elements from the manager while
// looping without shifting the indices this scan relies on.
Stack<IRenderElement*> elementsOf(IRenderElementMgr& manager, const Class_ID& id) {
    Stack<IRenderElement*> found;
    for (int i = 0; i < manager.NumRenderElements(); ++i) {
        IRenderElement* const element = manager.GetRenderElement(i);
        if (element != nullptr && element->ClassID() == id) {
            found.push(element);
        }
    }
    return found;
}

IRenderElement* createElement(IRenderElementMgr& manager, const Class_ID& id, const String& name) {
    auto* const element =
        static_cast<IRenderElement*>(GetCOREInterface()->CreateInstance(RENDER_ELEMENT_CLASS_ID, id));
    if (element == nullptr) {
        return nullptr;
    }
    // The name is set before the element is handed to the manager, so it is never registered
    // unnamed.
    element->SetElementName(name.toWide().c_str());
    manager.AddRenderElement(element);
    return element;
}

// Returns null when the element could not be created or has no parameter block 0, so callers test
// the result before setting anything else. In the second case the element has already been added
// and stays in the manager.
IParamBlock2* lightSelect(IRenderElementMgr& manager, const String& name, const bool denoise) {
    IRenderElement* const element = createElement(manager, LIGHT_SELECT_ELEMENT_CLASS_ID, name);
    IParamBlock2* const block = element != nullptr ? element->GetParamBlock(0) : nullptr;
    if (block != nullptr) {
        block->SetValue(USE_DENOISE, 0, denoise ? 1 : 0);
    }
    return block;
}

template <typename T> Stack<T> filled(const i32 count, const T& value) {
    Stack<T> values;
    values.resize(count, value);
    return values;
}

} // namespace

MaxLightMixSetup::MaxLightMixSetup(MaxSettings& settings)
    : mElements(GetCurRenderElementMgr())
    , mSettings(settings) {
    Interface* const ip = GetCOREInterface();
    enumerateNodeTree(
        ip->GetRootNode(),
        [this](INode* const node, i32) {
            collectNode(node);
            return true;
        },
        0);
    // An entry without a map still takes a slot, because apply writes the position in this list as
    // ENVIRONMENT_INDEX. Skipping such entries would make later elements point at the wrong
    // environment.
    for (const BackgroundSource& entry : readRendererBackground(settings.getParamBlock(), ip->GetTime())) {
        mEnvironmentMaps.push(entry.map != nullptr ? String(entry.map->GetName().data()) : String());
    }
}

void MaxLightMixSetup::collectNode(INode* const node) {
    if (node->IsRootNode() || !isLightEmitterNode(node)) {
        return;
    }
    fileNode(mAllLights, node);
    if (node->IsNodeHidden() == 0) {
        fileNode(mVisibleLights, node);
    }
}

void MaxLightMixSetup::fileNode(std::array<GroupMap, 3>& maps, INode* const node) {
    // Climbs through nested groups to the outermost head. A light in group B, itself inside group
    // A, is filed under A; a light outside any group becomes its own head and so gets its own
    // element in mode 1.
    INode* outer = node;
    while (outer->IsGroupMember() && outer->GetParentNode() != nullptr) {
        outer = outer->GetParentNode();
    }
    const auto file = [node](GroupMap& map, INode* const head) {
        // Groups are matched by the head's handle, not its name, so two heads with the same name
        // stay separate. The name is copied here and does not follow a later rename.
        const auto found =
            std::find_if(map.begin(), map.end(), [head](const Group& group) { return group.head == head->GetHandle(); });
        if (found != map.end()) {
            found->nodes.push(node->GetHandle());
        } else {
            map.push({head->GetHandle(), String(head->GetName()), {node->GetHandle()}});
        }
    };
    file(maps[1], outer);
    file(maps[0], instanceHead(node));
    file(maps[2], node);
}

// Instances are recognised by sharing one object reference. If lights A and B share an object and
// A was walked first, B is filed under A, while a light with another object becomes its own head.
// Heads whose node no longer exists are passed over.
INode* MaxLightMixSetup::instanceHead(INode* const node) {
    Interface* const ip = GetCOREInterface();
    for (const Group& group : mVisibleLights[0]) {
        INode* const head = ip->GetINodeByHandle(group.head);
        if (head != nullptr && head->GetObjectRef() == node->GetObjectRef()) {
            return head;
        }
    }
    return node;
}

const MaxLightMixSetup::GroupMap& MaxLightMixSetup::selectedMap(const i32 mode, const i32 flags) const {
    const std::array<GroupMap, 3>& maps = (flags & INCLUDE_HIDDEN) != 0 ? mAllLights : mVisibleLights;
    // Out-of-range modes are clamped rather than rejected: -1 reads the instance grouping and 5
    // the one per light.
    return maps[size_t(std::clamp(mode, 0, 2))];
}

bool MaxLightMixSetup::hasLightSelectElements() {
    return !elementsOf(*mElements, LIGHT_SELECT_ELEMENT_CLASS_ID).empty();
}

std::vector<INode*> MaxLightMixSetup::liveNodes(const Group& group) {
    Interface* const ip = GetCOREInterface();
    std::vector<INode*> nodes;
    for (const ULONG handle : group.nodes) {
        if (INode* const node = ip->GetINodeByHandle(handle)) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

i32 MaxLightMixSetup::getElementCount(const i32 mode, const i32 flags) {
    // The groups apply makes an element for: those with a node left.
    const GroupMap& groups = selectedMap(mode, flags);
    const auto live = std::count_if(groups.begin(), groups.end(),
                                    [](const Group& group) { return !liveNodes(group).empty(); });
    // The final 1 is the rest element. Two environment entries and three live groups give 6; the
    // LightMix element itself is not counted.
    return mEnvironmentMaps.size() + i32(live) + 1;
}

i64 MaxLightMixSetup::getMemoryPerElement(const i32 flags) {
    Interface* const ip = GetCOREInterface();
    // Both sizes are widened before multiplying, so large images do not overflow 32 bits. At 1920
    // x 1080 this gives 66,355,200 without denoising and 99,532,800 with it.
    return i64(ip->GetRendWidth()) * i64(ip->GetRendHeight()) * ((flags & DENOISE) != 0 ? 48 : 32);
}

void MaxLightMixSetup::apply(const i32 mode, const i32 flags) {
    mElements->SetElementsActive(TRUE);
    // An existing LightMix element is kept, and one is created only when there is none.
    // LightSelect elements are all removed, including any that did not come from an earlier apply.
    if (elementsOf(*mElements, LIGHT_MIX_ELEMENT_CLASS_ID).empty()) {
        createElement(*mElements, LIGHT_MIX_ELEMENT_CLASS_ID, u"Interactive LightMix");
    }
    for (IRenderElement* const element : elementsOf(*mElements, LIGHT_SELECT_ELEMENT_CLASS_ID)) {
        mElements->RemoveRenderElement(element);
    }

    const i32 intensities = mSettings.readProperty(LIGHT_MIX_INTENSITIES, 0, nullptr, 0, false).asFloatArray().size();
    const i32 colors = mSettings.readProperty(LIGHT_MIX_COLORS, 0, nullptr, 0, false).asVec3Array().size();
    const i32 switches = mSettings.readProperty(LIGHT_MIX_SWITCHES, 0, nullptr, 0, false).asBoolArray().size();
    // The arrays keep their lengths and only their contents become neutral: intensity 1, white,
    // switched on. Otherwise values tuned for the removed elements would carry over to the new
    // ones.
    mSettings.writeProperty(LIGHT_MIX_INTENSITIES, Property(filled(intensities, 1.f)), 0, 0);
    mSettings.writeProperty(LIGHT_MIX_COLORS, Property(filled(colors, Rgb(1.f))), 0, 0);
    mSettings.writeProperty(LIGHT_MIX_SWITCHES, Property(filled(switches, true)), 0, 0);

    const bool denoise = (flags & DENOISE) != 0;
    for (i32 i = 0; i < mEnvironmentMaps.size(); ++i) {
        const String name =
            mEnvironmentMaps[i].isEmpty() ? String(u"Environment") : u"Environment - " + mEnvironmentMaps[i];
        if (IParamBlock2* const block = lightSelect(*mElements, name, denoise)) {
            block->SetValue(ADD_ENVIRONMENT, 0, 1);
            block->SetValue(ENVIRONMENT_INDEX, 0, int(i));
        }
    }

    // Sorted as a copy, so the stored groups stay in walk order, which instanceHead and later
    // calls use. The stable sort keeps that order for names that differ only in case.
    GroupMap groups = selectedMap(mode, flags);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return String::lessCi(a.name, b.name); });
    for (const Group& group : groups) {
        const std::vector<INode*> nodes = liveNodes(group);
        // Skips groups whose nodes have all been deleted, by the same test as getElementCount, so
        // the announced count and the elements made agree.
        if (nodes.empty()) {
            continue;
        }
        if (IParamBlock2* const block = lightSelect(*mElements, group.name, denoise)) {
            block->Append(INCLUDED_NODES, int(nodes.size()), nodes.data());
        }
    }
    if (IParamBlock2* const block = lightSelect(*mElements, u"Rest (unassigned)", denoise)) {
        block->SetValue(NODE_SOURCE, 0, 1);
    }
}

void launchLightMixSetup(MaxSettings& settings, HWND parent) {
    // The scene is read here, before the dialog opens, so each launch works on a fresh snapshot.
    launchLightMixSetupDialog(makeShared<MaxLightMixSetup>(settings), parent);
}

} // namespace Tulmar::Vantor
