#pragma once

#include "metrics/Messages.h"
#include "tulmar/core/SharedPtr.h"

namespace Tulmar::Telemetry {

/// Where messages go. `send` may be called from any thread.
class Backend : public Object {
public:
    virtual void send(const Record& record) = 0;

    /// A backend that hands every message to `first`, then to `second`.
    static SharedPtr<Backend> combine(SharedPtr<Backend> first, SharedPtr<Backend> second);
};

} // namespace Tulmar::Telemetry
