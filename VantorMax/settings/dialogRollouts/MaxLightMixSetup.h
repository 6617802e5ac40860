#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantorui/LightMixSetup.h"

#include <array>
#include <vector>
#include <utility>

namespace Tulmar::Vantor {

class MaxSettings;

/// Turns the scene's lights into LightSelect render elements, grouped by instance (mode 0), by outermost group
/// (mode 1) or one per light (mode 2), plus one element per environment entry and a rest element. The scene is read
/// once, at construction; nodes are kept by handle, so a node deleted before `apply` is left out.
class MaxLightMixSetup final : public ILightMixSetup {
public:
    explicit MaxLightMixSetup(MaxSettings& settings);

    bool hasLightSelectElements() override;
    i32 getElementCount(i32 mode, i32 flags) override;
    i64 getMemoryPerElement(i32 flags) override;
    void apply(i32 mode, i32 flags) override;

private:
    /// A group: its head node's handle and name, and its nodes' handles in walk order.
    struct Group {
        ULONG head;
        String name;
        Stack<ULONG> nodes;
    };
    using GroupMap = Stack<Group>;

    void collectNode(INode* node);
    /// Files the node in the three maps of one set.
    void fileNode(std::array<GroupMap, 3>& maps, INode* node);
    /// The first visible instance filed under mode 0 whose object is the node's, else the node itself.
    INode* instanceHead(INode* node);
    const GroupMap& selectedMap(i32 mode, i32 flags) const;
    /// The group's nodes that still exist: one deleted since the scene was read is left out.
    static std::vector<INode*> liveNodes(const Group& group);

    std::array<GroupMap, 3> mAllLights;
    std::array<GroupMap, 3> mVisibleLights;
    /// The environment entries' map names (empty for an entry without a map).
    Stack<String> mEnvironmentMaps;
    IRenderElementMgr* mElements;
    MaxSettings& mSettings;
};

/// Opens the UI library's light-mix setup dialog over the settings.
void launchLightMixSetup(MaxSettings& settings, HWND parent);

} // namespace Tulmar::Vantor
