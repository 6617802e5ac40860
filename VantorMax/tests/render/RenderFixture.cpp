/*
 * Brings the host, the render core and the plug-in environment into a known state around each
 * test, and offers helpers to install a renderer and read the error window. SetUp starts the core
 * only if needed, while MaxEnvironment is started and shut down for each test.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"
#include "vantor/render/DrSlave.h"

namespace Tulmar::Vantor {

void RenderFixture::SetUp() {
    // The core is not stopped in TearDown, so later tests in the same process find it running and
    // skip this.
    if (!Core::isStarted()) {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    }
    registerParamBlocks();
    TestDoubles::resetHost();
    RenderDoubles::clearCalls();
    MaxEnvironment::startup(nullptr);
    TestDoubles::resetSystemSettings();
}

void RenderFixture::TearDown() {
    // The renderer is taken out first, while MaxEnvironment is still up.
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    MaxEnvironment::instance()->setRenderInProgress(false);
    MaxEnvironment::instance()->shutdown();
    unregisterParamBlockNotification();
    GetCOREInterface()->SetNetServer(FALSE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
    pumpMainThread();
}

VantorMax& RenderFixture::installRenderer() {
    mRenderer = new VantorMax();
    GetCOREInterface()->AssignRenderer(RS_Production, mRenderer);
    return *mRenderer;
}

std::vector<std::pair<i32, std::string>> RenderFixture::shownMessages() const {
    std::vector<std::pair<i32, std::string>> messages;
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        messages.emplace_back(message.id, message.text.asUtf8());
    }
    return messages;
}

const LogMessage* RenderFixture::findMessage(const i32 id) const {
    // Static because the returned pointer points into it. The next call overwrites the list, so a
    // result must be used before then.
    static Stack<LogMessage> shown;
    shown = Ui::getErrorWindow().getMessages();
    for (const LogMessage& message : shown) {
        if (message.id == id) {
            return &message;
        }
    }
    return nullptr;
}

void RenderFixture::expectOneCopyShown(const int width, const int height) {
    ASSERT_EQ(TheManager->displays().size(), 1u);
    const BitmapManager::DisplayRecord& copy = TheManager->displays()[0];
    EXPECT_EQ(copy.title, L"Copy of Vantor VFB");
    EXPECT_EQ(copy.position, 5);
    EXPECT_FALSE(copy.autonomous);
    EXPECT_TRUE(copy.saveButton);
    EXPECT_EQ(copy.bitmap->Width(), width);
    EXPECT_EQ(copy.bitmap->Height(), height);
    copy.bitmap->DeleteThis();
}

} // namespace Tulmar::Vantor
