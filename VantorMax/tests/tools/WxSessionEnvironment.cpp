// The fix button of bitmap paging shows a message box: wx runs once for the whole program, under xvfb-run.

#include "VantorMax/tests/support/WxSession.h"

namespace {

[[maybe_unused]] testing::Environment* const gWxSession =
    testing::AddGlobalTestEnvironment(Tulmar::Vantor::TestSupport::newWxSessionEnvironment());

} // namespace
