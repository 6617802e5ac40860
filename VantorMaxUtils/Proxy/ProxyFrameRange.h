#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Types.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The frames a proxy is made of.
struct ProxyFrameRange {
    i32 from = 0;
    i32 to = 0;
};

/// The frames to make a proxy of `node` from: the current frame for an object that never changes, else the
/// "Create Proxy" dialog's choice (current frame, active time segment or a custom range; the dialog keeps the last
/// choice for the next time). Empty when the user cancels.
Optional<ProxyFrameRange> askProxyFrameRange(INode* node);

} // namespace Tulmar::Vantor
