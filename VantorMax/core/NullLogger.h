#pragma once

#include "vantor/render/Logger.h"

namespace Tulmar::Vantor {

/// A logger that discards everything.
class NullLogger final : public ILogger {
public:
    void logText(const LogLine&) override {}
    void logMessage(const LogMessage&) override {}
    void notify(i32) override {}
};

} // namespace Tulmar::Vantor
