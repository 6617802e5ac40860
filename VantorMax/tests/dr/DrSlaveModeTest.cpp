/*
 * Drives DrHandler as the slave of a network render and checks the statuses, updates and log lines
 * that result. SetUp meets the conditions of slave mode; a test then begins a handler, lets time
 * pass through run() and ends the render with finishSlaveRender and, where idling matters,
 * returnToIdle. The slave object of the core is the shared state: the test sets its state or posts
 * messages in the master's place, and the handler reacts to them.
 */
#include "VantorMax/core/DrHandler.h"

#include "VantorMax/tests/dr/DrFixture.h"

#include "tulmar/thread/Clock.h"

#include <gmock/gmock.h>

namespace Tulmar::Vantor::DrTesting {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class DrSlaveModeTest : public DrFixture {
protected:
    void SetUp() override {
        DrFixture::SetUp();
        GetCOREInterface()->SetNetServer(TRUE);
        // The blanks around the value are allowed, but its case counts: "slavemode" does not
        // switch slave mode on.
        WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u" SlaveMode "));
        mParams.isNetRender = TRUE;
        mParams.drScenePath = u"/jobs/sent_scene-1.max";
        // Ten seconds between updates, which is 10000 ms on the manual clock.
        mSettings->setProperty(1034, Property(i32(10)));
        // The slave counts as rendering from the start; tests change this state to play a request
        // of the master.
        slave().setState(DrSlaveState::RENDERING);
    }

    static IDrSlave& slave() { return Core::getDrSlave(); }

    static std::vector<i32> statuses() {
        std::vector<i32> codes;
        for (const DrSlaveStatus& status : slave().getSentStatuses()) {
            codes.push_back(status.code);
        }
        return codes;
    }

    /// Polls every 10 ms for `ms` milliseconds, as the offline wait loop does.
    void run(DrHandler& handler, const i64 ms) {
        // The clock moves before the poll, so run(handler, 330) makes 33 turns and the last one
        // sees 330 ms. Time carries on from one call to the next.
        for (i64 t = 0; t < ms; t += 10) {
            mClock.advanceMs(10);
            handler.poll();
        }
    }

    // Moves on just when told to, so the tests cover many seconds without waiting and hit the
    // intervals exactly.
    ManualClock mClock;
};

TEST_F(DrSlaveModeTest, RenderIsAnnouncedFinishedAndTheSlaveReturnsToIdle) {
    DrHandler handler(*mCore, mParams);
    handler.begin();
    ASSERT_TRUE(handler.isSlaveMode());
    EXPECT_FALSE(mCore->getMaster()->isStarted());

    handler.onRenderStart();
    run(handler, 1000);
    handler.finishSlaveRender();
    handler.returnToIdle();
    // Code 5 comes from onRenderStart, 8 from finishSlaveRender and 1 from returnToIdle.
    EXPECT_THAT(statuses(), ElementsAre(5, 8, 1));
    EXPECT_TRUE(slave().isAcceptingConnections());
    EXPECT_TRUE(handler.getScenePath().isEmpty());
    EXPECT_THAT(mainLog(), HasSubstr("Sending message to DR server to accept new connections\n"));
    EXPECT_THAT(mainLog(), HasSubstr("DR slave is returning to idle state\n"));
}

TEST_F(DrSlaveModeTest, UpdatesLeaveOncePerSynchronisationInterval) {
    DrHandler handler(*mCore, mParams);
    handler.begin();
    // Ends one turn short of the interval. The next turn reaches 10000 ms and sends the first
    // update, and 20000 ms more bring the second and third.
    run(handler, 9990);
    EXPECT_EQ(slave().getSentUpdates().size(), 0);
    run(handler, 10);
    EXPECT_EQ(slave().getSentUpdates().size(), 1);
    run(handler, 20000);
    EXPECT_EQ(slave().getSentUpdates().size(), 3);
}

TEST_F(DrSlaveModeTest, MessagesAreProcessedEvery333MsAndActedOnAtTheNextTurn) {
    DrHandler handler(*mCore, mParams);
    handler.begin();
    slave().postMessage({DrSlaveState::STOP_REQUESTED, NONE, u"master asks for the result"});
    // The turn at 330 ms is still below 333 ms, so the posted request waits. The turn at 340 ms is
    // the first one past it.
    run(handler, 330);
    EXPECT_EQ(slave().getState(), DrSlaveState::RENDERING);
    run(handler, 10);
    EXPECT_EQ(slave().getState(), DrSlaveState::STOP_REQUESTED);
    // The turn that processed the request read the state before it.
    EXPECT_THAT(mainLog(), Not(HasSubstr("DR slave stopping render")));
    // Another 340 ms reach past one more interval of 333 ms, and by then the handler has seen the
    // new state.
    run(handler, 340);
    EXPECT_THAT(mainLog(), HasSubstr("DR slave stopping render\n"));
}

TEST_F(DrSlaveModeTest, StopRequestSendsTheLastResultBeforeFinishing) {
    DrHandler handler(*mCore, mParams);
    handler.begin();
    handler.onRenderStart();
    // No turn is polled after this, so finishSlaveRender has to notice the request by itself. The
    // one update is the last result, as no interval has passed.
    slave().setState(DrSlaveState::STOP_REQUESTED);
    handler.finishSlaveRender();
    EXPECT_EQ(slave().getSentUpdates().size(), 1);
    EXPECT_THAT(statuses(), ElementsAre(5, 8));
    EXPECT_THAT(mainLog(), HasSubstr("DR slave is saving last EXR dump\n"));
}

TEST_F(DrSlaveModeTest, CancelStopsTheRenderAndState9SilencesTheSlave) {
    struct Case {
        i32 state;
        std::vector<i32> statuses;
    };
    // A requested cancel still reports the end and the return to idle, but not the start, because
    // the state is set before the render begins. Once cancelled, the same calls send nothing.
    const Case cases[] = {{DrSlaveState::CANCEL_REQUESTED, {8, 1}}, {DrSlaveState::CANCELLED, {}}};
    for (const Case& c : cases) {
        // The slave is shared by the cases. Without the reset the statuses of the first would be
        // counted in the second, and the state has to be set after it.
        slave().reset();
        slave().setState(c.state);
        DrHandler handler(*mCore, mParams);
        handler.begin();
        handler.onRenderStart();
        run(handler, 340);
        handler.finishSlaveRender();
        handler.returnToIdle();
        EXPECT_EQ(statuses(), c.statuses) << c.state;
        EXPECT_TRUE(handler.getScenePath().isEmpty());
    }
    EXPECT_THAT(mainLog(), HasSubstr("DR slave cancelling render\n"));
}

TEST_F(DrSlaveModeTest, OutsideSlaveModeNothingIsSent) {
    struct Case {
        const char* what;
        BOOL netServer;
        BOOL netRender;
        Optional<String> variable;
    };
    // In each case one condition of slave mode fails while the others hold, so the handler has to
    // check them all.
    const Case cases[] = {
        {"no variable", TRUE, TRUE, NONE},
        {"another variable value", TRUE, TRUE, String(u"slavemode")},
        {"not a network render server", FALSE, TRUE, String(u"SlaveMode")},
        {"not a network render", TRUE, FALSE, String(u"SlaveMode")},
    };
    for (const Case& c : cases) {
        GetCOREInterface()->SetNetServer(c.netServer);
        mParams.isNetRender = c.netRender;
        WinApi::setEnvironmentVariable(u"VantorDrSlave", c.variable);
        DrHandler handler(*mCore, mParams);
        handler.begin();
        EXPECT_FALSE(handler.isSlaveMode()) << c.what;
        handler.onRenderStart();
        // Longer than the update interval of 10000 ms, so a handler in slave mode would have sent
        // an update by now.
        run(handler, 10010);
        handler.finishSlaveRender();
        handler.returnToIdle();
        EXPECT_TRUE(statuses().empty()) << c.what;
        EXPECT_EQ(slave().getSentUpdates().size(), 0) << c.what;
    }
}

} // namespace
} // namespace Tulmar::Vantor::DrTesting
