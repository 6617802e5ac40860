#pragma once

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

/// The procedure of the proxy's main rollout (dialog 5595).
DlgProcBase* proxyMainDlgProc();

} // namespace Tulmar::Vantor
