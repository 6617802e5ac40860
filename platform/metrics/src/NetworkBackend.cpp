#include "metrics/NetworkBackend.h"

#include "metrics/Consent.h"

#include <mutex>

namespace Tulmar::Telemetry {

namespace {
/// Usage data never competes with rendering work for the workers.
constexpr i32 DELIVERY_PRIORITY = 0;
} // namespace

struct NetworkBackend::Outbox {
    mutable std::mutex mutex;
    Stack<Record> transmitted;

    void deliver(const Record& record) {
        if (!isTelemetryEnabled()) {
            return;
        }
        std::lock_guard lock(mutex);
        transmitted.push(record);
    }
};

NetworkBackend::NetworkBackend(String url, Scheduler& scheduler)
    : mUrl(std::move(url))
    , mScheduler(scheduler)
    , mOutbox(makeShared<Outbox>()) {}

String NetworkBackend::getDefaultUrl() {
    return String::fromAscii("https://stats.vantor.invalid/api/v1/usage");
}

void NetworkBackend::send(const Record& record) {
    if (!isTelemetryEnabled()) {
        return;
    }
    mScheduler.submit(
        [outbox = mOutbox, record]() {
            // A message that cannot be kept is dropped; the worker must not see the failure.
            try {
                outbox->deliver(record);
            } catch (...) {
            }
        },
        DELIVERY_PRIORITY);
}

Stack<Record> NetworkBackend::getTransmitted() const {
    std::lock_guard lock(mOutbox->mutex);
    return mOutbox->transmitted;
}

} // namespace Tulmar::Telemetry
