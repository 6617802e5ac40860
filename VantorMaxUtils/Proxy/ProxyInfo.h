#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

class Proxy;

/// The statistics text of the main rollout: the kind of file and its timing, the resolved path when it differs
/// from the stored name, or the file's error; then whether a mesh is held in memory, with its counts.
String proxyInfoText(Proxy& proxy);

} // namespace Tulmar::Vantor
