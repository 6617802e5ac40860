#pragma once

#include "metrics/NetworkBackend.h"
#include "metrics/PreviewBackend.h"
#include "metrics/Protocols.h"
#include "vantor/props/ISettings.h"

#include <memory>

namespace Tulmar::Vantor {

/// Passes messages to another backend only while the user consents, asked at every message: consent withdrawn
/// in the render setup stops the sending at once, not at the next start of 3ds Max.
class ConsentGatedBackend final : public Telemetry::Backend {
public:
    explicit ConsentGatedBackend(SharedPtr<Telemetry::Backend> backend)
        : mBackend(std::move(backend)) {}
    void send(const Telemetry::Record& record) override;

private:
    SharedPtr<Telemetry::Backend> mBackend;
};

/// The plug-in's usage-data backends and protocol. Every message reaches the preview backend; a network backend
/// exists only when the user consented at start-up.
struct TelemetrySetup {
    SharedPtr<Telemetry::PreviewBackend> preview;
    SharedPtr<Telemetry::NetworkBackend> network;
    std::unique_ptr<Telemetry::VantorMaxProtocol> protocol;
};
TelemetrySetup buildTelemetry(bool consent);

/// The session's start messages, sent once 3ds Max has started: the session begin (application, system, base
/// library, 3ds Max and its loaded plug-ins) and the 3ds Max session with the interface language.
void sendTelemetryStartMessages(Telemetry::VantorMaxProtocol& protocol, const ISettings& systemSettings);

} // namespace Tulmar::Vantor
