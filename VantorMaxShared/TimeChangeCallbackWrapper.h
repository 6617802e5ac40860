#pragma once

#include "tulmar/core/Function.h"

#include "max.h"

namespace Tulmar::Vantor {

/// A host time-change callback that calls a function, registered for exactly its own lifetime.
class TimeChangeCallbackWrapper final : public TimeChangeCallback {
public:
    explicit TimeChangeCallbackWrapper(Function<void(TimeValue)> function)
        : mFunction(std::move(function)) {
        GetCOREInterface()->RegisterTimeChangeCallback(this);
    }
    ~TimeChangeCallbackWrapper() override { GetCOREInterface()->UnRegisterTimeChangeCallback(this); }
    TimeChangeCallbackWrapper(const TimeChangeCallbackWrapper&) = delete;
    TimeChangeCallbackWrapper& operator=(const TimeChangeCallbackWrapper&) = delete;

    void TimeChanged(const TimeValue t) override { mFunction(t); }

private:
    Function<void(TimeValue)> mFunction;
};

} // namespace Tulmar::Vantor
