/*
 * Checks how consent, the preview backend and the network backend treat messages, and how render
 * and session messages turn into key and value records. The fixture tests send through one
 * protocol that feeds both backends, then compare what each backend kept. The scheduler runs in
 * manual mode, so a network message waits as a task until a test calls runPendingTasks, and the
 * state before and after can be checked apart. Consent outlives a single test, so the fixture
 * resets it on both sides of each one.
 */
#include "metrics/Consent.h"
#include "metrics/NetworkBackend.h"
#include "metrics/PreviewBackend.h"
#include "metrics/Protocols.h"
#include "tulmar/io/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Tulmar;
using namespace Tulmar::Telemetry;

namespace {

String text(const char* ascii) {
    return String::fromAscii(ascii);
}

// The language comes back from the record under "system.language", which lets the tests tell one
// message from another.
MaxSessionInfoMessage languageMessage(const char* language) {
    return MaxSessionInfoMessage{text(language)};
}

/// The sockets this process holds open.
int openSocketCount() {
    int count = 0;
    // On Linux each entry here is a link named after an open descriptor, and a socket's link
    // target starts with "socket:".
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can close between being listed and being read; the error code makes such an
        // entry a skip instead of an exception.
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.native().starts_with("socket:")) {
            ++count;
        }
    }
    return count;
}

/// The plug-in's arrangement: the preview backend always, the network backend combined after it.
class TelemetryFixture : public testing::Test {
protected:
    TelemetryFixture() {
        Telemetry::Detail::resetTelemetryConsent();
        // Without manual mode a task could run before a test has checked that nothing was
        // transmitted yet.
        mScheduler.setManualMode(true);
    }
    ~TelemetryFixture() override { Telemetry::Detail::resetTelemetryConsent(); }

    VantorMaxProtocol makeCombinedProtocol() { return VantorMaxProtocol(Backend::combine(mPreview, mNetwork)); }

    // Declared before the network backend because that is built from it; members are destroyed in
    // reverse, so the scheduler also goes last.
    Scheduler mScheduler{1};
    // Room for 20 records is more than any fixture test sends, so none is pushed out before it is
    // checked.
    SharedPtr<PreviewBackend> mPreview = makeShared<PreviewBackend>(20);
    SharedPtr<NetworkBackend> mNetwork = makeShared<NetworkBackend>(NetworkBackend::getDefaultUrl(), mScheduler);
};

} // namespace

TEST_F(TelemetryFixture, ConsentFollowsMachineSettingOverUserSetting) {
    struct Case {
        Optional<bool> user;
        Optional<bool> machine;
        bool expected;
    };
    // Each row is user setting, machine setting, expected answer. With neither set the answer is
    // true; in the fourth row the user's false loses to the machine's true.
    const Case cases[] = {
        {{}, {}, true}, {false, {}, false}, {true, false, false}, {false, true, true}, {{}, false, false},
    };
    for (const Case& c : cases) {
        // An empty optional means "never set", so settings from the previous row have to be wiped
        // first.
        Telemetry::Detail::resetTelemetryConsent();
        if (c.user) {
            setTelemetryEnabled(ConsentScope::USER_LOCAL, *c.user);
        }
        if (c.machine) {
            setTelemetryEnabled(ConsentScope::MACHINE, *c.machine);
        }
        EXPECT_EQ(getTelemetryEnabledAndUpdateUserLocalSetting(), c.expected);
        EXPECT_EQ(isTelemetryEnabled(), c.expected);
    }
}

TEST_F(TelemetryFixture, WithoutConsentNothingReachesTheNetworkButPreviewGetsAll) {
    setTelemetryEnabled(ConsentScope::USER_LOCAL, false);
    VantorMaxProtocol protocol = makeCombinedProtocol();
    protocol.sendVantorMaxSessionMessage(languageMessage("en"));
    protocol.getRenderProtocol().sendRenderEndMessage(RenderEndMessage{1, 1024, {}});

    // No task may even be queued: without consent the message is turned away when it is sent, not
    // only when the scheduler runs.
    EXPECT_EQ(mScheduler.pendingTaskCount(), 0);
    mScheduler.runPendingTasks();
    EXPECT_EQ(mNetwork->getTransmitted().size(), 0);
    ASSERT_EQ(mPreview->getRecords().size(), 2);
    EXPECT_EQ(mPreview->getRecords()[0].find(text("system.language")), text("en"));
    EXPECT_EQ(mPreview->getRecords()[1].kind, text("RenderEnd"));
}

TEST_F(TelemetryFixture, WithConsentMessagesLeaveOnTheSchedulerInOrder) {
    // No consent call is needed here, since after a reset with nothing set telemetry counts as
    // enabled.
    VantorMaxProtocol protocol = makeCombinedProtocol();
    protocol.sendVantorMaxSessionMessage(languageMessage("en"));
    protocol.sendVantorMaxSessionMessage(languageMessage("cs"));
    EXPECT_EQ(mNetwork->getTransmitted().size(), 0);

    mScheduler.runPendingTasks();
    const Stack<Record> sent = mNetwork->getTransmitted();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].find(text("system.language")), text("en"));
    EXPECT_EQ(sent[1].find(text("system.language")), text("cs"));
}

TEST_F(TelemetryFixture, DeliveringMessagesOpensNoSocket) {
    // Sockets the test process already had open are in this number too, so only the difference
    // matters.
    const int socketsBefore = openSocketCount();
    VantorMaxProtocol protocol = makeCombinedProtocol();
    protocol.sendVantorMaxSessionMessage(languageMessage("en"));
    protocol.sendVantorMaxSessionMessage(languageMessage("cs"));
    mScheduler.runPendingTasks();
    // Confirms that both messages went through delivery; otherwise an unchanged socket count would
    // prove nothing.
    ASSERT_EQ(mNetwork->getTransmitted().size(), 2);
    EXPECT_EQ(openSocketCount(), socketsBefore);
}

TEST_F(TelemetryFixture, TurningConsentOffStopsMessagesAlreadyQueued) {
    VantorMaxProtocol protocol = makeCombinedProtocol();
    protocol.sendVantorMaxSessionMessage(languageMessage("en"));
    // "en" is already queued at this point and "cs" is sent afterwards, so the test covers both
    // sides of the switch.
    setTelemetryEnabled(ConsentScope::USER_LOCAL, false);
    protocol.sendVantorMaxSessionMessage(languageMessage("cs"));

    mScheduler.runPendingTasks();
    // Consent has to be looked at again when the queued task runs, or "en" would still go out.
    EXPECT_EQ(mNetwork->getTransmitted().size(), 0);
    EXPECT_EQ(mPreview->getRecords().size(), 2);

    setTelemetryEnabled(ConsentScope::USER_LOCAL, true);
    protocol.sendVantorMaxSessionMessage(languageMessage("de"));
    mScheduler.runPendingTasks();
    // Only "de" arrives: messages dropped while consent was off do not come back when it is turned
    // on again.
    ASSERT_EQ(mNetwork->getTransmitted().size(), 1);
    EXPECT_EQ(mNetwork->getTransmitted()[0].find(text("system.language")), text("de"));
}

TEST_F(TelemetryFixture, QueuedMessageOutlivingItsBackendIsHarmless) {
    mNetwork->send(languageMessage("en").toRecord());
    // The message went straight to the backend, with no combined protocol holding another pointer
    // to it. The task still runs and is counted.
    mNetwork.reset();
    EXPECT_EQ(mScheduler.runPendingTasks(), 1);
}

TEST(PreviewBackendTest, KeepsTheLatestMessagesUpToItsCapacity) {
    PreviewBackend preview(2);
    // With room for two, "c" pushes out "a", and the remaining records stay oldest first.
    for (const char* language : {"a", "b", "c"}) {
        preview.send(languageMessage(language).toRecord());
    }
    const Stack<Record> kept = preview.getRecords();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].find(text("system.language")), text("b"));
    EXPECT_EQ(kept[1].find(text("system.language")), text("c"));
}

TEST(PreviewBackendTest, WritesOneLinePerMessageOrReportsTheScriptedFailure) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("metrics-preview-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const Io::Path path = Io::Path::fromNative((folder / "usage.txt").string());
    // A leftover file would break the check below that a failed write creates none.
    std::filesystem::remove(folder / "usage.txt");

    PreviewBackend preview(20);
    // The quotes in the value are there to exercise escaping in the written line.
    preview.send(languageMessage("say \"hi\"").toRecord());
    preview.send(RenderEndMessage{2, 77, {5}}.toRecord());

    preview.setWriteFailure(text("The disk is full."));
    const Expected<void> failed = preview.writeToFile(path);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), text("The disk is full."));
    EXPECT_FALSE(std::filesystem::exists(folder / "usage.txt"));

    // An empty value lifts the scripted failure. The same two records must still be there to write
    // after the failed attempt.
    preview.setWriteFailure({});
    ASSERT_TRUE(preview.writeToFile(path));
    EXPECT_EQ(*Io::readWholeFile(path), "MaxSessionInfo system.language=\"say \\\"hi\\\"\"\n"
                                        "RenderEnd endMode=\"2\" peakMemory=\"77\" statistic.0=\"5\"\n");
    std::filesystem::remove_all(folder);
}

namespace {

// Knows a single setting, 120 with the value 2, so one provider covers both a known and an unknown
// setting.
class FakeProvider final : public IRenderSettingsProvider {
public:
    Optional<i32> getInt(i32 id) const override { return id == 120 ? Optional<i32>(2) : Optional<i32>(); }
    Optional<bool> getBool(i32) const override { return {}; }
    Optional<f32> getFloat(i32) const override { return {}; }
    Optional<String> getString(i32) const override { return {}; }
    Optional<Pos> getPos(i32) const override { return {}; }
};

} // namespace

TEST(RenderMessagesTest, RenderBeginReportsProviderSettingsAndSceneCensus) {
    const FakeProvider provider;
    // The census entry Box with 3 is expected back as "object.Box", and the numbers come back as
    // text.
    RenderBeginMessage message{RenderSettingsMessage(provider), {{text("Box"), 3}}, {}, {}, 8, true, 640, 480};
    const Record record = message.toRecord();
    EXPECT_EQ(record.find(text("setting.120")), text("2"));
    // A setting the provider does not know is sent empty rather than guessed.
    EXPECT_EQ(record.find(text("setting.102")), text(""));
    EXPECT_EQ(record.find(text("object.Box")), text("3"));
    EXPECT_EQ(record.find(text("dr.enable")), text("true"));
    EXPECT_EQ(record.find(text("width")), text("640"));
}

TEST(RenderMessagesTest, SessionBeginCarriesHostWithOrWithoutVersion) {
    AppSessionBeginMessage message{text("VantorForMax"),
                                   SystemMessage::gatherData(),
                                   text("1.0"),
                                   NamedVersion{text("3ds Max"), {}},
                                   {NamedVersion{text("a.dlu"), text("2.0")}}};
    const Record record = message.toRecord();
    EXPECT_EQ(record.find(text("application")), text("VantorForMax"));
    EXPECT_EQ(record.find(text("host.version")), text(""));
    // The key is "plugin." followed by the full name, including the name's own dot.
    EXPECT_EQ(record.find(text("plugin.a.dlu")), text("2.0"));
    // The data comes from the machine running the test, so only a lower limit can be checked.
    EXPECT_GE(message.system.processorCount, 1);
}
