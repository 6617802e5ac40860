#pragma once

#include <gtest/gtest.h>

namespace Tulmar::Vantor::TestSupport {

/// A global test environment that runs wx once for the whole program (its dialogs need it), under xvfb-run. A
/// test program whose tests show wx dialogs adds it from one of its files.
testing::Environment* newWxSessionEnvironment();

} // namespace Tulmar::Vantor::TestSupport
