/*
 * Chooses viewport and icon colours from a node's state. The order of the tests decides when
 * several states apply, and it differs between the functions: a node both dependent and selected
 * gets the dependent colour from nodeStateColor and nodeDisplayColor, but the selection colour
 * from nodeIconColor.
 */
#include "VantorMaxShared/NodeColors.h"

namespace Tulmar::Vantor {

namespace {

Color uiColor(const int which) {
    return Color(DWORD(GetUIColor(which)));
}

} // namespace

Optional<AColor> nodeStateColor(INode* node) {
    if (!node) {
        return NONE;
    }
    if (node->IsDependent()) {
        return AColor(Color(ColorMan()->GetColorAsPoint3(DEPENDENT_NODE_COLOR)));
    }
    if (node->Selected()) {
        return AColor(uiColor(COLOR_SELECTION));
    }
    if (node->IsFrozen()) {
        return AColor(uiColor(COLOR_FREEZE));
    }
    return NONE;
}

Color nodeDisplayColor(INode* node) {
    if (!node) {
        return Color();
    }
    if (const Optional<AColor> state = nodeStateColor(node)) {
        return Color(state->r, state->g, state->b);
    }
    return Color(node->GetWireColor());
}

Color nodeIconColor(INode* node, const bool on) {
    if (node && node->Selected()) {
        return uiColor(COLOR_SELECTION);
    }
    if (node && (node->IsFrozen() || node->IsDependent())) {
        return uiColor(COLOR_FREEZE);
    }
    // Also reached without a node, so an icon can be coloured before one exists.
    return on ? Color(1.f, 1.f, 0.f) : Color(0.f, 0.f, 0.f);
}

} // namespace Tulmar::Vantor
