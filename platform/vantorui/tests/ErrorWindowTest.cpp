/*
 * Tests the process-wide error window and the record of the library's startup and shutdown. Both
 * outlive a single test, so the fixture returns the window to no messages and visible warnings
 * before and after its tests, and the startup test clears the record first. The fixture's tests
 * cover the warning filter, button presses, messages from several threads and the notification
 * count.
 */
#include "vantorui/ErrorWindow.h"
#include "vantorui/Ui.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// The id is the same for all messages, since no test here looks at it.
LogMessage message(i32 isError, const char* text, Stack<LogAction> actions = {}) {
    LogMessage result;
    result.text = String::fromAscii(text);
    result.isError = isError;
    result.id = 10000;
    result.actions = std::move(actions);
    return result;
}

class ErrorWindowFixture : public testing::Test {
protected:
    ErrorWindowFixture() { reset(); }
    ~ErrorWindowFixture() override { reset(); }
    static void reset() {
        Ui::getErrorWindow().clear();
        Ui::getErrorWindow().setShowWarnings(true);
    }
    ErrorWindow& mWindow = Ui::getErrorWindow();
};

} // namespace

TEST_F(ErrorWindowFixture, HiddenWarningsAreKeptButNotShown) {
    mWindow.addMessage(message(1, "error"));
    mWindow.addMessage(message(0, "warning"));
    EXPECT_EQ(mWindow.getVisibleMessages().size(), 2);

    mWindow.setShowWarnings(false);
    EXPECT_FALSE(mWindow.isShowingWarnings());
    ASSERT_EQ(mWindow.getVisibleMessages().size(), 1);
    EXPECT_EQ(mWindow.getVisibleMessages()[0].text, String::fromAscii("error"));
    EXPECT_EQ(mWindow.getMessages().size(), 2);

    // The filter is applied on reading, so the warning added earlier comes back without being sent
    // again.
    mWindow.setShowWarnings(true);
    EXPECT_EQ(mWindow.getVisibleMessages().size(), 2);
}

TEST_F(ErrorWindowFixture, PressingAButtonRunsItsActionAndAnswersItsResult) {
    i32 runs = 0;
    Stack<LogAction> actions;
    // Counts its runs, so the check after the loop shows that exactly one press reached it.
    actions.push(LogAction{[&] { return ++runs > 0; }, String::fromAscii("Select the corrupted object")});
    actions.push(LogAction{{}, String::fromAscii("No function")});
    // An action may report a message itself while the window handles the press.
    actions.push(
        LogAction{[&] { return mWindow.addMessage(message(0, "from action")), false; }, String::fromAscii("Report")});
    mWindow.addMessage(message(1, "corrupted", actions));

    struct Case {
        i32 message;
        i32 action;
        Optional<bool> expected;
    };
    // The order matters: {0, 2} makes the window store a second message, so {1, 0} meets an
    // existing message without buttons and not a missing one. {0, 1} has an empty function and
    // answers false, while {0, 3} is one past the three buttons and answers none.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {0, 2, false}, {0, 3, {}}, {1, 0, {}}, {-1, 0, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(mWindow.pressAction(c.message, c.action), c.expected) << c.message << "/" << c.action;
    }
    EXPECT_EQ(runs, 1);
    // The corrupted message and the one its third button reported.
    EXPECT_EQ(mWindow.getMessages().size(), 2);
    EXPECT_EQ(mWindow.getMessages()[0].actions[0].caption, String::fromAscii("Select the corrupted object"));
}

TEST_F(ErrorWindowFixture, MessagesFromManyThreadsAreAllKept) {
    std::vector<std::thread> threads;
    for (i32 t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (i32 i = 0; i < 100; ++i) {
                // `i % 2` alternates warnings and errors; four threads with 100 messages each make
                // the 400 expected below.
                mWindow.addMessage(message(i % 2, "worker"));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mWindow.getMessages().size(), 400);
}

TEST_F(ErrorWindowFixture, ApplicationNotificationsAreCounted) {
    // Compared with the earlier count, since the fixture's reset doesn't set it back to 0.
    const i32 before = mWindow.getNotificationCount();
    mWindow.onApplicationNotification();
    EXPECT_EQ(mWindow.getNotificationCount(), before + 1);
}

namespace {

// A minimal context whose overrides do nothing or return fixed values. The 2 passed to the base is
// the application id that the test reads back.
class Context final : public ApplicationContext {
public:
    Context()
        : ApplicationContext(2, {}, Io::Path(), {}) {}
    i32 windowHook(HWND, i32) override { return 0; }
    void disableAccelerators() override {}
    void enableAccelerators() override {}
    HWND getParentWindow() const override { return nullptr; }
    i32 getGlobalSpinnerPrecision() const override { return 3; }
    Optional<f32> getGlobalSpinnerClickSpeed() const override { return {}; }
};

} // namespace

TEST(UiLibraryTest, StartupKeepsTheContextUntilShutdown) {
    Ui::clearRecordedCalls();
    Ui::startup(makeShared<Context>());
    ASSERT_TRUE(Ui::getApplicationContext());
    EXPECT_EQ(Ui::getApplicationContext()->getAppId(), 2u);
    Ui::shutdown();
    EXPECT_FALSE(Ui::getApplicationContext());
    const Stack<String> calls = Ui::getRecordedCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], String::fromAscii("startup"));
    EXPECT_EQ(calls[1], String::fromAscii("shutdown"));
}
