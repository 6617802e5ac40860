#include "VantorMaxUtils/Common/LegacyDisplayColor.h"

namespace Tulmar::Vantor {

Color legacyDisplayColor(INode* node) {
    if (node == nullptr) {
        return Color();
    }
    if (node->Selected()) {
        return Color(DWORD(GetUIColor(COLOR_SELECTION)));
    }
    if (node->IsFrozen()) {
        return Color(DWORD(GetUIColor(COLOR_FREEZE)));
    }
    return Color(node->GetWireColor());
}

} // namespace Tulmar::Vantor
