/*
 * Drives the master and the slave of a distributed render separately, with the test playing the
 * other side. The master passes slave messages to a callback and asset requests to a handler, and
 * answers with the files the handler sent; it must be started first. The slave queues posted
 * messages, applies them when it processes or waits for them, records what it sends, and manages
 * local copies of assets in a cache folder. Failures at the master come back as error values with
 * exact texts, which the tests pin.
 */
#include "RecordingLogger.h"
#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"
#include "tulmar/thread/StandbyThread.h"
#include "vantor/props/SimpleSettings.h"
#include "vantor/render/DrMaster.h"
#include "vantor/render/DrSlave.h"
#include "vantor/render/FrameBuffer.h"
#include "vantor/render/Statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Tulmar::Vantor::Testing::RecordingLogger;

namespace {

/// Sends the request's own path, and a second file for ids that start with "ifl:". For "rewritten" it sends a
/// temporary file that it deletes as soon as `send` returns, as the plug-in does with an image list it rewrote.
class TestAssetHandler final : public IAssetHandler {
public:
    // The master calls this during deliverAssetRequest, and `send` may be called more than once
    // per request. The ASSERT macros work here because the method returns void; a failed one
    // leaves the method early.
    void handleRequest(const AssetRequest& request, const Send& send) override {
        if (request.id == u"broken") {
            // Not a Tulmar exception on purpose of the check: the master has to turn a standard
            // exception into an error value as well.
            throw std::runtime_error("asset manager unavailable");
        }
        if (request.id == u"rewritten") {
            const Io::Path temporary = Io::createRandomNamedFile(*Io::StandardPaths::temporary(), u"ifl");
            ASSERT_TRUE(Io::rewriteWholeFile(temporary, "a1b2.png 3\n"));
            // The file must be read before this call returns, because the next line deletes it.
            send(temporary, request.id);
            ASSERT_TRUE(Io::deletePath(temporary));
            // Kept so that the test can compare the random name and confirm that the file is gone.
            sentTemporary = temporary;
            return;
        }
        send(request.path, request.id);
        if (request.id.startsWith(u"ifl:")) {
            send(Io::Path(u"/maps/frame0002.png"), u"frame2");
        }
    }

    Io::Path sentTemporary;
};

struct SlaveMessage {
    String slave;
    String xml;
};

// The callback holds a reference to `received`, so that stack must outlive every delivery made
// with this configuration.
DrMasterConfig masterConfig(Stack<SlaveMessage>& received) {
    DrMasterConfig config;
    config.sceneFile = u"/tmp/sent_scene_1.vrscene";
    config.hostVersion = u"Max2015";
    config.resolution = {640, 480};
    config.onSlaveMessage = [&received](const String& slave, const String& xml) { received.push({slave, xml}); };
    config.assetHandler = makeShared<TestAssetHandler>();
    return config;
}

} // namespace

TEST(DrMasterTest, aMasterWithTwoSlavesReceivesTheirMessagesAndAssetRequests) {
    IDrMaster master;
    IStatistics statistics;
    Stack<SlaveMessage> received;
    ASSERT_TRUE(master.start({u"10.0.0.2", u"render-b"}, masterConfig(received), &statistics));
    EXPECT_TRUE(master.isStarted());
    // The master answers the very pointer it was given, so the statistics object has to stay alive
    // while the master uses it.
    EXPECT_EQ(master.getStatistics(), &statistics);
    EXPECT_EQ(master.getConfig()->hostVersion, String(u"Max2015"));

    EXPECT_TRUE(master.deliverSlaveMessage(u"10.0.0.2", u"<msg>started</msg>"));
    EXPECT_TRUE(master.deliverSlaveMessage(u"render-b", u"<error id=\"3\"/>"));
    // Stops the test when a message is missing, since the lines below index into the stack.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].slave, String(u"10.0.0.2"));
    EXPECT_EQ(received[1].xml, String(u"<error id=\"3\"/>"));

    const Expected<Stack<SentAsset>> texture =
        master.deliverAssetRequest(u"10.0.0.2", {u"a1b2", Io::Path(u"/maps/wood.png")});
    ASSERT_TRUE(texture) << texture.error();
    // A file without readable content does not fail the request: its path and id are still
    // answered, and the missing bytes tell the caller.
    EXPECT_EQ(texture.value(), (Stack<SentAsset>{{Io::Path(u"/maps/wood.png"), u"a1b2"}}));
    EXPECT_FALSE(texture.value()[0].bytes) << "a file that cannot be read is sent without content";
    const Expected<Stack<SentAsset>> list =
        master.deliverAssetRequest(u"render-b", {u"ifl:7", Io::Path(u"/maps/frames.ifl")});
    ASSERT_TRUE(list);
    // One request can bring several files. They come in the order of the `send` calls, so index 1
    // is the extra frame.
    EXPECT_EQ(list.value().size(), 2);
    EXPECT_EQ(list.value()[1].id, String(u"frame2"));
}

TEST(DrMasterTest, aFileIsTransferredBeforeSendReturns) {
    IDrMaster master;
    Stack<SlaveMessage> received;
    DrMasterConfig config = masterConfig(received);
    // The test keeps its own pointer to the handler, because the configuration is moved into the
    // master and sentTemporary is needed afterwards.
    const auto handler = makeShared<TestAssetHandler>();
    config.assetHandler = handler;
    ASSERT_TRUE(master.start({u"render-b"}, std::move(config), nullptr));

    const Expected<Stack<SentAsset>> sent =
        master.deliverAssetRequest(u"render-b", {u"rewritten", Io::Path(u"/maps/frames.ifl")});
    ASSERT_TRUE(sent) << sent.error();
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ((*sent)[0].path, handler->sentTemporary);
    // The file is gone by now while its bytes are in the answer, which shows that the content was
    // read during `send` and not when the result was collected.
    EXPECT_FALSE(Io::fileExists(handler->sentTemporary));
    EXPECT_EQ((*sent)[0].bytes, Optional<std::string>("a1b2.png 3\n"));
}

TEST(DrMasterTest, deliveriesOutsideARunningShareFail) {
    IDrMaster master;
    Stack<SlaveMessage> received;
    // A delivery before start answers an error value instead of throwing, and the text names the
    // slave so that the log shows whose message was lost.
    const Expected<void> early = master.deliverSlaveMessage(u"render-b", u"<x/>");
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error(), String(u"No distributed render runs: the message of slave \"render-b\" has no master."));

    ASSERT_TRUE(master.start({u"render-b"}, masterConfig(received), nullptr));
    // A second start is refused while one runs, and the refused call must leave the slave list as
    // it was.
    EXPECT_FALSE(master.start({u"render-c"}, masterConfig(received), nullptr));
    EXPECT_EQ(master.getSlaves(), (Stack<String>{u"render-b"}));

    const Expected<Stack<SentAsset>> stranger = master.deliverAssetRequest(u"render-c", {u"x", Io::Path(u"/a")});
    ASSERT_FALSE(stranger);
    EXPECT_EQ(stranger.error(), String(u"Slave \"render-c\" does not take part in this distributed render."));

    // The handler's exception text becomes the end of the error message, and the master keeps
    // running until it is stopped below.
    const Expected<Stack<SentAsset>> broken = master.deliverAssetRequest(u"render-b", {u"broken", Io::Path(u"/a")});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), String(u"The asset request \"broken\" failed: asset manager unavailable"));
    EXPECT_TRUE(received.empty());

    // Stopping drops the configuration and refuses further deliveries, but the same master can
    // then start again with other slaves.
    master.stop();
    EXPECT_FALSE(master.isStarted());
    EXPECT_FALSE(master.getConfig());
    EXPECT_FALSE(master.deliverSlaveMessage(u"render-b", u"<x/>"));
    EXPECT_TRUE(master.start({u"render-c"}, masterConfig(received), nullptr));
}

TEST(DrMasterTest, searchAnswersTheSlavesGivenForTheHostName) {
    // This is a static call, so the answer is shared by all masters in the process. Another host
    // name, such as Max2016 below, finds an empty list and no error.
    IDrMaster::setSearchAnswer(u"Max2015", {{u"10.0.0.2", u"render-a"}, {u"10.0.0.3", u"render-b"}});
    EXPECT_EQ(IDrMaster::find(u"Max2015"), (Stack<FoundSlave>{{u"10.0.0.2", u"render-a"}, {u"10.0.0.3", u"render-b"}}));
    EXPECT_TRUE(IDrMaster::find(u"Max2016").empty());
}

namespace {

class DrSlaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        cache = std::filesystem::temp_directory_path() / ("vantor-dr-test-" + std::to_string(::getpid()));
        // Ids get reused, so a folder left by an aborted run may exist under the same name and
        // would upset the checks on copies.
        std::filesystem::remove_all(cache);
        slave.setCacheFolder(Io::Path::fromNative(cache.string()));
    }
    void TearDown() override { std::filesystem::remove_all(cache); }

    std::filesystem::path cache;
    IDrSlave slave;
    // Shared with the slave, so the test can read the recorded lines after the slave has written
    // them.
    SharedPtr<RecordingLogger> logger = makeShared<RecordingLogger>();
};

// Builds an equal job on each call, so expectations compare jobs by value and not by identity.
DrSlaveJob job() {
    return {12, u"Camera001", Bucket{0, 0, 320, 240}, Pixel{640, 480}, Io::Path(u"/shared/scene.vrscene")};
}

} // namespace

TEST_F(DrSlaveTest, startsOnceAndWaitsForTheMastersJob) {
    ASSERT_TRUE(slave.start(logger, Io::Path(u"/logs/VantorMax2015_log.txt")));
    // The second start must not replace the log path of the first, which the next line checks.
    EXPECT_FALSE(slave.start(logger, Io::Path(u"/other.txt")));
    EXPECT_EQ(slave.getLogPath(), Io::Path(u"/logs/VantorMax2015_log.txt"));
    EXPECT_TRUE(slave.isAcceptingConnections());

    // The job arrives from another thread while the slave waits; a plain text message before it is logged.
    StandbyThread master;
    bool progressShown = false;
    Optional<DrSlaveJob> received;
    StandbyThread waiter;
    // The wait blocks, so it runs on a thread of its own.
    waiter.invoke([&] { received = slave.waitForWork(logger, [&] { progressShown = true; }); });
    master.invoke([&] {
        // With neither a state nor a job, this message must not end the wait; the one after it
        // carries the job and does.
        slave.postMessage({NONE, NONE, u"connected to master"});
        slave.postMessage({DrSlaveState::RENDERING, job(), {}});
    });
    // `received` and `progressShown` are written on the waiter's thread, so they are read after it
    // has finished.
    waiter.waitForThis();
    // The two threads may begin in either order, so the progress callback has to run even when the
    // job is already queued before the wait starts.
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(received, Optional<DrSlaveJob>(job()));
    EXPECT_EQ(slave.getJob(), Optional<DrSlaveJob>(job()));
    EXPECT_EQ(slave.getState(), DrSlaveState::RENDERING);
    EXPECT_TRUE(slave.isActive());
    // Two messages were posted but one line is logged, because the job message has an empty text.
    ASSERT_EQ(logger->lines().size(), 1);
    EXPECT_EQ(logger->lines()[0].type, LogLineType::PROGRESS_NOTE);
    EXPECT_EQ(logger->lines()[0].text, String(u"connected to master"));
}

TEST_F(DrSlaveTest, aCancelledWaitAnswersNoJob) {
    slave.start(logger, Io::Path());
    slave.postMessage({DrSlaveState::CANCEL_REQUESTED, NONE, {}});
    // A cancel request ends the wait with an empty result instead of blocking for a job. The
    // progress callback may be empty.
    EXPECT_FALSE(slave.waitForWork(logger, {}));
    EXPECT_TRUE(slave.isCancelled());
}

TEST_F(DrSlaveTest, stateRequestsTakeEffectWhenMessagesAreProcessed) {
    slave.start(logger, Io::Path());
    slave.postMessage({DrSlaveState::RENDERING, job(), {}});
    slave.processMessages(nullptr);
    slave.postMessage({DrSlaveState::STOP_REQUESTED, NONE, u"stop"});
    // Posting just queues the request, so the state stays at RENDERING until the messages are
    // processed.
    EXPECT_EQ(slave.getState(), DrSlaveState::RENDERING);
    // With no logger given, the one from start is used.
    slave.processMessages(nullptr);
    EXPECT_EQ(slave.getState(), DrSlaveState::STOP_REQUESTED);
    // A requested stop still counts as active and is not a cancellation, in contrast to
    // CANCEL_REQUESTED in the test above.
    EXPECT_TRUE(slave.isActive());
    EXPECT_FALSE(slave.isCancelled());
    EXPECT_EQ(logger->lines().size(), 1);
}

TEST_F(DrSlaveTest, statusUpdatesAndReportsReachTheMaster) {
    slave.start(logger, Io::Path());
    // Reporting RENDERING also closes the slave to new connections; acceptConnections opens it
    // again after the job.
    slave.sendStatus({DrSlaveState::RENDERING});
    EXPECT_FALSE(slave.isAcceptingConnections());
    IFrameBuffer frameBuffer;
    frameBuffer.resize({64, 48});
    IStatistics statistics;
    statistics.setCounter(StatisticsCounter::PASSES, 3);
    slave.sendUpdate(frameBuffer, statistics);
    slave.logText(u"Low memory on render-b");
    slave.sendStatus({DrSlaveState::FINISHED});
    slave.acceptConnections();
    EXPECT_TRUE(slave.isAcceptingConnections());
    slave.sendStatus({DrSlaveState::IDLE});

    // A slave cancelled for good sends nothing more.
    slave.setState(DrSlaveState::CANCELLED);
    // setState applies at once, unlike a posted message, so this status is dropped and the list
    // below holds three entries, not four.
    slave.sendStatus({DrSlaveState::FINISHED});

    EXPECT_EQ(slave.getSentStatuses(),
              (Stack<DrSlaveStatus>{{DrSlaveState::RENDERING}, {DrSlaveState::FINISHED}, {DrSlaveState::IDLE}}));
    ASSERT_EQ(slave.getSentUpdates().size(), 1);
    // An update takes its image size from the frame buffer and its pass count from the statistics
    // counter set above.
    EXPECT_EQ(slave.getSentUpdates()[0].imageSize, (Pixel{64, 48}));
    EXPECT_EQ(slave.getSentUpdates()[0].passes, 3u);
    EXPECT_EQ(slave.getForwardedTexts(), (Stack<String>{u"Low memory on render-b"}));
}

TEST_F(DrSlaveTest, localCopiesArriveThroughTransfers) {
    SimpleSettings settings;
    // The path is known before any bytes arrive: cache folder, then asset id, then file name. The
    // request is recorded as a pending transfer.
    const Io::Path local = slave.requestLocalCopy(Io::Path(u"//server/maps/wood.png"), u"a1b2");
    EXPECT_EQ(local, Io::Path::fromNative(cache.string()) / Io::Path(u"a1b2/wood.png"));
    // Asking again for the same asset answers the same copy and asks nothing more.
    EXPECT_EQ(slave.requestLocalCopy(Io::Path(u"//server/maps/wood.png"), u"a1b2"), local);
    const Io::Path hair = slave.requestLocalCopy(Io::Path(u"/hair/fur0012.stat"), u"c3d4");
    // Ids and names from the master cannot lead out of the cache folder.
    EXPECT_EQ(slave.requestLocalCopy(Io::Path(u"/maps/.."), u".."),
              Io::Path::fromNative(cache.string()) / Io::Path(u"_../_.."));
    // Slashes in an id become underscores, so "../../etc" turns into the single folder
    // ".._.._etc", whereas a bare ".." gets a leading underscore, as above.
    EXPECT_EQ(slave.requestLocalCopy(Io::Path(u"/maps/a.png"), u"../../etc"),
              Io::Path::fromNative(cache.string()) / Io::Path(u".._.._etc/a.png"));
    // Five requests leave four transfers, because the repeated one for wood.png adds none.
    ASSERT_EQ(slave.getPendingTransfers().size(), 4);
    EXPECT_EQ(slave.getPendingTransfers()[1].source, Io::Path(u"/hair/fur0012.stat"));

    // A copy left by an earlier run is replaced as a whole, not cut in place.
    std::filesystem::create_directories(local.toStd().parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on the file
    // before it is linked.
    std::ofstream(local.toStd()) << "earlier bytes";
    // A hard link shares its data with the original name. Writing over the old copy in place would
    // change kept.png too, while replacing the file leaves the earlier bytes there.
    std::filesystem::create_hard_link(local.toStd(), cache / "kept.png");
    ASSERT_TRUE(slave.deliverFile(u"a1b2", "png bytes"));
    std::ifstream kept(cache / "kept.png");
    std::string earlier;
    std::getline(kept, earlier);
    EXPECT_EQ(earlier, "earlier bytes");
    const Expected<void> unknown = slave.deliverFile(u"zzzz", "x");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), String(u"No transfer of the asset \"zzzz\" was asked for."));

    // The delivered wood.png is finished, and the first path answered is the hair file, the
    // earliest one still outstanding. Of four transfers three stay pending.
    EXPECT_EQ(slave.completeTransfers(settings)[0], hair);
    std::ifstream copy(local.toStd());
    std::string content;
    std::getline(copy, content);
    EXPECT_EQ(content, "png bytes");
    ASSERT_EQ(slave.getPendingTransfers().size(), 3);

    slave.filesChanged(settings);
    EXPECT_EQ(slave.getFilesChangedCount(), 1);
    // A reset also forgets transfers that were not delivered.
    slave.reset();
    EXPECT_FALSE(slave.isStarted());
    EXPECT_TRUE(slave.getPendingTransfers().empty());
}
