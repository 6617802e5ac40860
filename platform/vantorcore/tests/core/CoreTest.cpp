/*
 * Checks the life cycle of the process-wide render core: startup with a host context, refusal of a
 * second or faulty startup, and shutdown. Further tests make instances and look at what they
 * share, what they own and how they save an image. Because the core is global state, the fixture
 * clears the call record before each test and stops the core after it. The last tests use no
 * fixture, as they ask for facts that need no startup.
 */
#include "vantor/core/Core.h"

#include "TestContext.h"
#include "tulmar/core/Exception.h"
#include "vantor/core/IRenderSaver.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/props/SimpleSettings.h"
#include "../render/RecordingLogger.h"

#include <filesystem>
#include <stdlib.h>

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Tulmar::Vantor::Testing::TestContext;

namespace {

PropertyDescriptor boolDescriptor(const i32 id, const char16_t* key) {
    PropertyDescriptor descriptor;
    descriptor.type = PropertyType::BOOL;
    descriptor.id = id;
    descriptor.key = key;
    descriptor.defaultValue = false;
    return descriptor;
}

SharedPtr<ApplicationContext> hostContext(Stack<PropertyDescriptor> descriptors) {
    return makeShared<TestContext>(2u, Optional<i32>(2), Io::Path(u"/config/vantor/"), std::move(descriptors));
}

// Turns the outcome into text so that one comparison covers both the throw and its message.
// Exceptions of other types pass through and fail the test.
String exceptionText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return u"no exception";
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { Core::clearRecordedCalls(); }
    void TearDown() override {
        // Shutdown comes first because it can add a record of its own, which the next line then
        // clears. It is harmless after a test that already stopped the core.
        Core::shutdown();
        Core::clearRecordedCalls();
    }
};

} // namespace

TEST_F(CoreTest, startupServesTheApplicationsEntriesUntilShutdown) {
    const SharedPtr<ApplicationContext> context =
        hostContext({boolDescriptor(1042, u"lockMax"), boolDescriptor(1153, u"telemetry.enabled")});
    Core::startup(context);
    EXPECT_TRUE(Core::isStarted());
    EXPECT_EQ(Core::getApplicationContext(), context);
    EXPECT_EQ(Core::getApplicationContext()->getAppId(), 2u);
    EXPECT_EQ(Core::getApplicationContext()->getOptionalNumber(), Optional<i32>(2));
    ASSERT_NE(PropertyDescriptor::get(1153), nullptr);
    EXPECT_EQ(PropertyDescriptor::get(1153)->key, String(u"telemetry.enabled"));

    SimpleSettings settings;
    // Id 1042 comes from the context's list, so this shows that a settings object works with
    // entries the host brought in.
    settings.setProperty(1042, Property(true));
    EXPECT_EQ(settings.getProperty(1042), Property(true));

    Core::shutdown();
    EXPECT_FALSE(Core::isStarted());
    EXPECT_EQ(PropertyDescriptor::get(1153), nullptr);
    EXPECT_EQ(Core::getApplicationContext(), nullptr);
    // The local pointer is the sole owner left: a core that kept a hidden reference would show a
    // higher count.
    EXPECT_EQ(context.useCount(), 1);
}

TEST_F(CoreTest, recordsStartupAndShutdownInOrder) {
    // Nothing runs yet, so this call must leave no record; the same holds for the second shutdown
    // in a row below.
    Core::shutdown();
    Core::startup(hostContext({}));
    Core::shutdown();
    Core::shutdown();
    Core::startup(hostContext({}));
    EXPECT_EQ(Core::getRecordedCalls(), (Stack<String>{u"startup", u"shutdown", u"startup"}));
}

TEST_F(CoreTest, aSecondStartupIsRefusedAndKeepsTheFirst) {
    const SharedPtr<ApplicationContext> first = hostContext({boolDescriptor(1042, u"lockMax")});
    Core::startup(first);
    EXPECT_EQ(exceptionText([] { Core::startup(hostContext({boolDescriptor(1153, u"telemetry.enabled")})); }),
              String(u"The render core is already started."));
    EXPECT_EQ(Core::getApplicationContext(), first);
    EXPECT_NE(PropertyDescriptor::get(1042), nullptr);
    // The refused context's entry must not have been registered on the way to the error.
    EXPECT_EQ(PropertyDescriptor::get(1153), nullptr);
}

TEST_F(CoreTest, faultyEntriesLeaveTheCoreStopped) {
    EXPECT_EQ(exceptionText([] {
                  // The context lists 142 once, so the clash is with a definition the core has
                  // already. The valid 1042 stands before it in the list, which lets the test see
                  // that a failure takes back entries that were accepted first.
                  Core::startup(hostContext({boolDescriptor(1042, u"a"), boolDescriptor(142, u"b")}));
              }),
              String(u"Property 142 is defined twice."));
    EXPECT_FALSE(Core::isStarted());
    EXPECT_EQ(PropertyDescriptor::get(1042), nullptr);
    // A failed startup counts as none: it leaves no record and does not block the correct one that
    // follows.
    EXPECT_TRUE(Core::getRecordedCalls().empty());
    Core::startup(hostContext({boolDescriptor(1042, u"a")}));
    EXPECT_TRUE(Core::isStarted());
}

TEST_F(CoreTest, instancesHoldTheirSettingsLoggerAndName) {
    // Runs before any startup, so the refusal is seen by its message.
    EXPECT_EQ(exceptionText([] { Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1"); }),
              String(u"The render core is not started: rendering-core instances can be made only after startup."));

    Core::startup(hostContext({}));
    const auto mainSettings = makeShared<SimpleSettings>();
    const SharedPtr<IRenderingCore> main = Core::createInstance(mainSettings, nullptr, u"Main1");
    const SharedPtr<IRenderingCore> preview =
        Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"MtlEditor1");
    EXPECT_EQ(main->getName(), String(u"Main1"));
    EXPECT_EQ(preview->getName(), String(u"MtlEditor1"));
    EXPECT_EQ(main->getSettings(), mainSettings);
    EXPECT_NE(preview->getSettings(), mainSettings);
    // A null logger is allowed and is handed back as null.
    EXPECT_EQ(main->getLogger(), nullptr);
    EXPECT_NE(main->getScene(), preview->getScene());
    EXPECT_EQ(main->getMemoryUsage(), MemoryUsage());
    // The instance survives the core's shutdown for as long as its owner keeps it.
    Core::shutdown();
    EXPECT_EQ(main->getName(), String(u"Main1"));
}

TEST_F(CoreTest, everyInstanceSharesTheProcesssSlave) {
    Core::startup(hostContext({}));
    const SharedPtr<IRenderingCore> main = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
    const SharedPtr<IRenderingCore> preview =
        Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"MtlEditor1");
    EXPECT_EQ(main->getSlave(), &Core::getDrSlave());
    EXPECT_EQ(preview->getSlave(), &Core::getDrSlave());
    // The slave is one per process, while the master and the frame buffer belong to each instance.
    EXPECT_NE(main->getMaster(), preview->getMaster());
    EXPECT_NE(main->getFrameBuffer(), preview->getFrameBuffer());
}

TEST_F(CoreTest, renderSaverIsHeldWeakly) {
    Core::startup(hostContext({}));
    const SharedPtr<IRenderingCore> core = Core::createInstance(makeShared<SimpleSettings>(), nullptr, u"Main1");
    EXPECT_EQ(core->getRenderSaver(), nullptr);
    SharedPtr<IRenderSaver> saver = IRenderSaver::create(*core);
    core->setRenderSaver(saver);
    EXPECT_EQ(core->getRenderSaver(), saver);
    // Drops the last owner; the core must then answer null and not keep the saver alive.
    saver.reset();
    EXPECT_EQ(core->getRenderSaver(), nullptr);
}

TEST_F(CoreTest, renderSaverWritesTheFrameBufferOrReportsWhyNot) {
    Core::startup(hostContext({}));
    const auto logger = makeShared<Testing::RecordingLogger>();
    const SharedPtr<IRenderingCore> core = Core::createInstance(makeShared<SimpleSettings>(), logger, u"Main1");
    const SharedPtr<IRenderSaver> saver = IRenderSaver::create(*core);
    std::string folder = (std::filesystem::temp_directory_path() / "vantor-saver-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and the folder name is final only after this call.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const Io::Path path = Io::Path::fromNative(folder) / Io::Path(u"render.vxr");

    // An empty frame buffer is refused by the writer, and the reason reaches the logger.
    EXPECT_FALSE(saver->save(path, {}));
    ASSERT_EQ(logger->lines().size(), 1);
    EXPECT_EQ(logger->lines()[0].type, LogLineType::ERROR);

    core->getFrameBuffer()->resize({2, 1});
    core->getFrameBuffer()->setPixel(FrameBufferChannel::BEAUTY, {1, 0}, Rgb(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_TRUE(saver->save(path, {}));
    IFrameBuffer loaded;
    IStatistics statistics;
    ASSERT_TRUE(loaded.loadLayeredExr(path, statistics));
    EXPECT_EQ(loaded.getSize(), Pixel(2, 1));
    // 0.5 has an exact binary form, so the value can be compared without a tolerance even after a
    // trip through the file.
    EXPECT_EQ(loaded.getStoredPixel(FrameBufferChannel::BEAUTY, {1, 0}).g, 0.5f);
    std::filesystem::remove_all(folder);
}

TEST(CoreFactsTest, libraryVersionIsFixed) {
    EXPECT_EQ(Core::getLibVersion(), String(u"1.0.0"));
}

TEST(CoreFactsTest, fileCompressionAnswerIsChosenByTests) {
    EXPECT_FALSE(Core::checkIfFileCompressionIsEnabled());
    Core::setFileCompressionEnabled(true);
    EXPECT_TRUE(Core::checkIfFileCompressionIsEnabled());
    // The answer is process-wide, so it is put back for tests that run later.
    Core::setFileCompressionEnabled(false);
}

TEST(CoreFactsTest, vrNeedsASphericalCylindricalOrCubeProjection) {
    // Goes past both ends of the accepted range: 2, 3 and 4 pass, while -1 to 1 and 5 to 10 must
    // be refused.
    for (i32 projection = -1; projection <= 10; ++projection) {
        EXPECT_EQ(IRenderingCore::supportsVr(projection), projection >= 2 && projection <= 4) << projection;
    }
}
