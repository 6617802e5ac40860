/*
 * Decides the colour of viewport items and hands custom render items to a Nitrous container;
 * updateColor keeps the last colour so that its caller learns when something changed.
 */
#include "VantorMaxShared/CustomItemBase.h"

#include "VantorMaxShared/NodeColors.h"

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;

CustomItemBase::CustomItemBase()
    : mColorFunction([](INode* node, TimeValue) { return nodeDisplayColor(node); }) {}

bool CustomItemBase::updateColor(DrawContext& dc) {
    INode* node = dc.GetCurrentNode();
    Color color = mColorFunction(node, dc.GetTime());
    // A state colour wins over the colour function's result; its alpha is dropped because the
    // cache holds a plain Color.
    if (const Optional<AColor> state = nodeStateColor(node)) {
        color = Color(state->r, state->g, state->b);
    }
    if (mCachedColor && *mCachedColor == color) {
        return false;
    }
    mCachedColor = color;
    return true;
}

bool isOwnersView(DrawContext& dc, INode* owner) {
    return owner && dc.GetViewNode() == owner;
}

DWORD packItemColor(const Color& color) {
    // Rounds to nearest, so 0.5 gives int(128.0) = 0x80. The mask wraps rather than clamps: 1.01
    // gives 258, which becomes 2, so channels belong in 0 to 1.
    const auto channel = [](const float c) { return DWORD(int(c * 255.f + 0.5f)) & 0xFFu; };
    return 0xFF000000u | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
}

void addCustomRenderItem(IRenderItemContainer& container, ICustomRenderItem* item, const int group,
                         const ConsolidationData& consolidation) {
    CustomRenderItemHandle handle;
    handle.Initialize();
    handle.SetCustomImplementation(item);
    handle.SetVisibilityGroup(group);
    if (consolidation.Strategy) {
        handle.SetConsolidationData(consolidation);
    }
    container.AddRenderItem(handle);
}

bool isNitrousActive() {
    IDisplayManager* manager = GetIDisplayManager();
    return manager && manager->IsRetainedModeEnabled();
}

} // namespace Tulmar::Vantor
