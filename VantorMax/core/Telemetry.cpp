/*
 * Builds the chain that carries usage messages and sends the first ones of a session. The protocol
 * hands its records to a preview backend and, when consent was given at build time, also to a
 * network backend behind a gate that checks consent again for each record. Without that early
 * consent the network pointer stays null, so consent granted later sends nothing until the setup
 * is built again.
 */
#include "VantorMax/core/Telemetry.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"

#include "metrics/Consent.h"
#include "tulmar/core/Version.h"
#include "tulmar/thread/Scheduler.h"

namespace Tulmar::Vantor {

namespace {
/// How many messages the preview keeps for the user to look at.
constexpr i32 PREVIEW_CAPACITY = 20;
} // namespace

void ConsentGatedBackend::send(const Telemetry::Record& record) {
    if (Telemetry::isTelemetryEnabled()) {
        mBackend->send(record);
    }
}

TelemetrySetup buildTelemetry(const bool consent) {
    TelemetrySetup setup;
    setup.preview = makeShared<Telemetry::PreviewBackend>(PREVIEW_CAPACITY);
    if (consent) {
        setup.network = makeShared<Telemetry::NetworkBackend>(Telemetry::NetworkBackend::getDefaultUrl(),
                                                              Scheduler::highPriorityInstance());
        // The protocol gets only the gated wrapper, while the setup keeps the bare backend: a
        // record sent straight through `setup.network` would skip the consent check.
        const SharedPtr<Telemetry::Backend> gated = makeShared<ConsentGatedBackend>(setup.network);
        setup.protocol =
            std::make_unique<Telemetry::VantorMaxProtocol>(Telemetry::Backend::combine(setup.preview, gated));
    } else {
        setup.protocol = std::make_unique<Telemetry::VantorMaxProtocol>(setup.preview);
    }
    return setup;
}

void sendTelemetryStartMessages(Telemetry::VantorMaxProtocol& protocol, const ISettings& systemSettings) {
    Telemetry::AppSessionBeginMessage begin;
    begin.applicationName = u"VantorForMax";
    begin.system = Telemetry::SystemMessage::gatherData();
    begin.libraryVersion = getLibVersion().toString({});
    begin.host = MaxTelemetryHelpers::hostInfo();
    begin.plugins = MaxTelemetryHelpers::loadedPlugins();
    protocol.sendSessionBeginMessage(begin);

    Telemetry::MaxSessionInfoMessage session;
    const Optional<Property> language = readSystemSetting(systemSettings, SystemSettingId::LANGUAGE);
    // An unknown id or a value of another type leaves the language at its default; the message is
    // still sent.
    if (language && language->getType() == PropertyType::STRING) {
        session.language = language->asString();
    }
    protocol.sendVantorMaxSessionMessage(session);
}

} // namespace Tulmar::Vantor
