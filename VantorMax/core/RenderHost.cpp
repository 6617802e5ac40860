/*
 * Keeps a filter's nodes sorted and unique by using binary search to find each insertion point.
 */
#include "VantorMax/core/RenderHost.h"

#include <algorithm>

namespace Tulmar::Vantor {

void RenderSelectedFilter::insert(INode* const node) {
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), node);
    if (at == nodes.end() || *at != node) {
        nodes.insert(at, node);
    }
}

} // namespace Tulmar::Vantor
