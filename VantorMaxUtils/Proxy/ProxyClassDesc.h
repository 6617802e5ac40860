#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

class Proxy;

/// The proxy's class descriptor ("VProxy", category "Vantor").
RegisteredClassDesc<Proxy>& proxyClassDesc();

/// The block descriptor "VantorProxyPb".
ParamBlockDesc2& proxyBlockDesc();

} // namespace Tulmar::Vantor
