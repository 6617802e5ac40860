#pragma once

#include "metrics/Backend.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Telemetry {

/// Sends messages to the statistics service on the scheduler's workers, while the user consents. No connection is
/// ever opened: a message that would go out is recorded as transmitted instead. Consent is read when a message
/// arrives and again just before it would leave, so turning it off stops everything not yet sent.
class NetworkBackend final : public Backend {
public:
    NetworkBackend(String url, Scheduler& scheduler);

    /// The address of the statistics service.
    static String getDefaultUrl();

    void send(const Record& record) override;

    const String& getUrl() const { return mUrl; }
    /// The messages that went out, in the order they left.
    Stack<Record> getTransmitted() const;

private:
    struct Outbox;

    String mUrl;
    Scheduler& mScheduler;
    /// Shared with the queued deliveries, which may outlive the backend.
    SharedPtr<Outbox> mOutbox;
};

} // namespace Tulmar::Telemetry
