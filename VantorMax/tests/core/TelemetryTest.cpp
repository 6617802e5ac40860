/*
 * Checks who receives usage data under which consent: the preview backend gets the records either
 * way, while the network backend gets them only with consent. Messages go through the protocol to
 * the backends, and network deliveries wait in the high priority scheduler until a test runs them.
 * Consent, scheduler mode, extra descriptors and host version are process-wide, so the fixture
 * sets them up for each test.
 */
#include "VantorMax/core/Telemetry.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/SystemSettingIds.h"

#include "VantorMax/tests/support/PluginServicesDoubles.h"

#include "max.h"

#include "metrics/Consent.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/Scheduler.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/props/SimpleSettings.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor {
namespace {

/// Usage data with the consent the test gives; the network backend's deliveries run when the test says.
class TelemetryTest : public testing::Test {
protected:
    void SetUp() override {
        Telemetry::Detail::resetTelemetryConsent();
        // In manual mode a queued delivery waits for runPendingTasks, so a test can change the
        // consent between sending and delivery.
        Scheduler::highPriorityInstance().setManualMode(true);
        PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
        TestDoubles::setHostVersion(NONE);
    }

    void TearDown() override {
        // Some tests build the telemetry without an environment, so the instance may be null.
        if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
            environment->shutdown();
        }
        // Empties the queue while the scheduler is still in manual mode, so no delivery is left
        // over for the next test.
        Scheduler::highPriorityInstance().runPendingTasks();
        Scheduler::highPriorityInstance().setManualMode(false);
        PropertyRegistry::removeExtraDescriptors();
        Telemetry::Detail::resetTelemetryConsent();
    }

    // Reduces records to their kinds, in order, so that two backends can be compared by message
    // sequence.
    static Stack<String> kinds(const Stack<Telemetry::Record>& records) {
        Stack<String> result;
        for (const Telemetry::Record& record : records) {
            result.push(record.kind);
        }
        return result;
    }

    static void setConsent(const bool on) { Telemetry::setTelemetryEnabled(Telemetry::ConsentScope::USER_LOCAL, on); }

    MainThreadBinding mMainThread;
};

TEST_F(TelemetryTest, WithoutConsentNoNetworkBackendExistsButThePreviewGetsEverything) {
    setConsent(false);
    MaxEnvironment& environment = MaxEnvironment::startup(nullptr);
    EXPECT_FALSE(environment.hasTelemetryConsent());
    EXPECT_EQ(environment.getNetworkBackend(), nullptr);
    EXPECT_EQ(environment.getSystemSettings().getProperty(SystemSettingId::TELEMETRY_ENABLED), Property(false));

    // Turning consent on later does not start the sending in this session: the backends are chosen once, at
    // start-up, and no delivery is even queued.
    setConsent(true);
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_EQ(Scheduler::highPriorityInstance().runPendingTasks(), 0);
    // The preview holds both start messages, so the empty queue above means that nothing was to be
    // sent, not that no message was produced.
    EXPECT_EQ(environment.getPreviewBackend()->getRecords().size(), 2);
    EXPECT_EQ(environment.getNetworkBackend(), nullptr);
    EXPECT_FALSE(environment.hasTelemetryConsent());
}

TEST_F(TelemetryTest, WithConsentTheStartMessagesGoToBothBackends) {
    setConsent(true);
    MaxEnvironment& environment = MaxEnvironment::startup(nullptr);
    ASSERT_NE(environment.getNetworkBackend(), nullptr);
    // Language and host version are set after the environment's start but before the broadcast, so
    // the messages must read them when the notification arrives.
    environment.getSystemSettings().setProperty(SystemSettingId::LANGUAGE, Property(String(u"Spanish")));
    TestDoubles::setHostVersion(String(u"17.0"));

    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    // Without this the network backend would have transmitted nothing yet, and reading sent[0]
    // below would fail.
    Scheduler::highPriorityInstance().runPendingTasks();

    const Stack<Telemetry::Record> preview = environment.getPreviewBackend()->getRecords();
    const Stack<Telemetry::Record> sent = environment.getNetworkBackend()->getTransmitted();
    ASSERT_EQ(preview.size(), 2);
    EXPECT_EQ(kinds(sent), kinds(preview));
    EXPECT_EQ(preview[0].toText(), sent[0].toText());
    const String begin = preview[0].toText();
    EXPECT_THAT(begin.asUtf8(), testing::HasSubstr("VantorForMax"));
    EXPECT_THAT(begin.asUtf8(), testing::HasSubstr("17.0"));
    EXPECT_THAT(begin.asUtf8(), testing::HasSubstr("VantorMax2015.dlr"));
    EXPECT_EQ(preview[1].find(u"system.language"), Optional<String>(String(u"Spanish")));
}

TEST_F(TelemetryTest, HostWithoutAReadableVersionIsNamedOnly) {
    // The fixture has set the host version to NONE, so the first record can name the host but
    // carries no version number.
    TelemetrySetup setup = buildTelemetry(false);
    SimpleSettings settings;
    sendTelemetryStartMessages(*setup.protocol, settings);
    const Stack<Telemetry::Record> records = setup.preview->getRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_THAT(records[0].toText().asUtf8(), testing::HasSubstr("3ds Max"));
    EXPECT_THAT(records[0].toText().asUtf8(), testing::Not(testing::HasSubstr("17.0")));
}

TEST_F(TelemetryTest, WithdrawnConsentStopsTheSendingAtOnce) {
    setConsent(true);
    TelemetrySetup setup = buildTelemetry(true);
    Telemetry::MaxSessionInfoMessage message;
    message.language = u"French";
    setup.protocol->sendVantorMaxSessionMessage(message);
    setConsent(false);
    setup.protocol->sendVantorMaxSessionMessage(message);
    // Consent is back on before the queue runs. The second message must still be missing, so it
    // was refused when it was sent and not held for later. The preview therefore counts 2 and the
    // network 1.
    setConsent(true);
    Scheduler::highPriorityInstance().runPendingTasks();

    EXPECT_EQ(setup.preview->getRecords().size(), 2);
    EXPECT_EQ(setup.network->getTransmitted().size(), 1);
}

TEST_F(TelemetryTest, ConsentGateAsksAtEveryMessage) {
    struct Counting final : Telemetry::Backend {
        void send(const Telemetry::Record&) override { ++received; }
        int received = 0;
    };
    const SharedPtr<Counting> counting = makeShared<Counting>();
    // One gate serves both sends. It drops the first and passes the second, so it cannot have
    // fixed its answer when it was built; the counter ends at 1.
    ConsentGatedBackend gate(counting);
    setConsent(false);
    gate.send(Telemetry::Record{u"kind", {}});
    setConsent(true);
    gate.send(Telemetry::Record{u"kind", {}});
    EXPECT_EQ(counting->received, 1);
}

} // namespace
} // namespace Tulmar::Vantor
