/*
 * Drives the plug-in library's entry points (start, shutdown, class list and description) against
 * recording doubles, and checks which calls reach the render core, the UI library, the scatter
 * core and the host. The recorders and the environment are process-wide, so the fixture empties
 * the recorders before a test and shuts the library down after it. A test that starts the library
 * may therefore leave the shutdown to the fixture. Two further suites check the scene object
 * filters and the application context without starting the library.
 */
#include "VantorMax/maxApi/RendererPlugin.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/MaxApplicationContext.h"
#include "VantorMax/maxApi/SceneObjectFilters.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/settings/CoreParamBlockDesc2.h"

#include "VantorMax/tests/support/PluginServicesDoubles.h"

#include "max.h"

#include "strewcore/Scatter.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Module.h"
#include "tulmar/win/TranslationTable.h"
#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"
#include "vantorui/Ui.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

class RendererPluginTest : public testing::Test {
protected:
    void SetUp() override {
        // The expectations compare whole call lists, so entries left by an earlier test would make
        // them fail.
        TestDoubles::clearRecordedCalls();
        Core::clearRecordedCalls();
        Ui::clearRecordedCalls();
        Scatter::clearRecordedCalls();
    }

    void TearDown() override {
        // An ASSERT can end a test while a failure is still armed. It is disarmed first because
        // the shutdown goes through the same doubles.
        TestDoubles::failCall({});
        // Also runs after tests that have already shut down or never started; a shutdown with
        // nothing running returns TRUE and records no calls.
        rendererLibShutdown();
        // The flag is global and changes the class list from 44 to 46 entries, so it must not
        // carry over to the next test.
        setDevelopmentEnviro(false);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the library's
    // shutdown still runs with the main thread bound.
    MainThreadBinding mMainThread;
};

/// How many of the registered filters have the name.
template <typename Filter>
int registeredFilters(const int count, Filter* (*filterAt)(int), const std::wstring& name) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
        // The comparison with a std::wstring is by text, so two filter objects with equal names
        // both count, which is how a double registration shows.
        found += filterAt(i)->GetName() == name ? 1 : 0;
    }
    return found;
}

TEST_F(RendererPluginTest, StartsTheLibrariesBeforeTheParameterBlocksAndTheEnvironmentAfterThem) {
    EXPECT_EQ(rendererLibInitialize(nullptr), TRUE);
    EXPECT_THAT(TestDoubles::recordedCalls(), ElementsAre("registerOfficialToolbar"));
    // The docked frame buffer's viewport type.
    ASSERT_EQ(MaxStandIn::viewWindowCount(), 1);
    EXPECT_EQ(std::wstring(MaxStandIn::viewWindow(0)->GetName()), L"Vantor Interactive");
    EXPECT_THAT(Core::getRecordedCalls(), ElementsAre(String(u"startup")));
    EXPECT_THAT(Ui::getRecordedCalls(), ElementsAre(String(u"startup")));
    EXPECT_THAT(Scatter::getRecordedCalls(), ElementsAre(String(u"startup 2")));
    // Equal pointers: the render core and the UI library share one context object rather than
    // holding one each.
    EXPECT_EQ(Core::getApplicationContext(), Ui::getApplicationContext());
    EXPECT_EQ(Core::getApplicationContext()->getAppId(), 2u);
    EXPECT_EQ(Core::getApplicationContext()->getOptionalNumber(), Optional<i32>(2));
    EXPECT_EQ(Core::getApplicationContext()->getConfigFolder(), getPluginConfigDir());
    // The count is exact, so a change in the number of descriptors given to the context has to be
    // followed here.
    EXPECT_EQ(Core::getApplicationContext()->getExtraDescriptors().size(), 93);
    // The blocks are generated from the catalogue, which then holds the plug-in's keys as well.
    ASSERT_NE(findParamDef(SettingId::DR_SLAVE_ADDRESSES), nullptr);
    EXPECT_EQ(findParamDef(SettingId::DR_SLAVE_ADDRESSES)->type, TYPE_STRING_TAB);
    // Once each, however often the library started in this process.
    EXPECT_EQ(registeredFilters(MaxStandIn::selectFilterCount(), MaxStandIn::selectFilter, L"Vantor"), 1);
    EXPECT_EQ(registeredFilters(MaxStandIn::displayFilterCount(), MaxStandIn::displayFilter, L"Non-Vantor"), 1);
    ASSERT_NE(MaxEnvironment::instance(), nullptr);

    // The window's count can include earlier notices, so the test measures the difference: one
    // broadcast must add exactly one, which needs a handler registered by the start.
    const i32 notices = Ui::getErrorWindow().getNotificationCount();
    BroadcastNotification(189);
    EXPECT_EQ(Ui::getErrorWindow().getNotificationCount(), notices + 1);
}

TEST_F(RendererPluginTest, ShutdownRunsInReverseOnceAndWritesTheSettingsFilesOnce) {
    // Taken before the start, so the comparison after the shutdown covers every registration the
    // start added.
    const int notifications = MaxStandIn::notificationRegistrationCount();
    rendererLibInitialize(nullptr);
    // The ".conf" file is named by the descriptors the running render core knows.
    const Io::Path ini = MaxEnvironment::instance()->getUiStateFilePath();
    const Io::Path conf = MaxEnvironment::instance()->getSystemSettingsFilePath();
    // Drops the toolbar call of the start. The core, UI and scatter recorders are left alone, so
    // their lists below show startup followed by shutdown.
    TestDoubles::clearRecordedCalls();
    EXPECT_EQ(rendererLibShutdown(), TRUE);
    EXPECT_THAT(TestDoubles::recordedCalls(), ElementsAre("unregisterToolbarCallbacks"));
    EXPECT_EQ(MaxStandIn::viewWindowCount(), 0);
    EXPECT_THAT(Core::getRecordedCalls(), ElementsAre(String(u"startup"), String(u"shutdown")));
    EXPECT_THAT(Ui::getRecordedCalls(), ElementsAre(String(u"startup"), String(u"shutdown")));
    EXPECT_EQ(Ui::getApplicationContext(), nullptr);
    EXPECT_THAT(Scatter::getRecordedCalls(), ElementsAre(String(u"startup 2"), String(u"shutdown")));
    // A notification left registered would call into an unloaded library.
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), notifications);
    const i32 notices = Ui::getErrorWindow().getNotificationCount();
    BroadcastNotification(189);
    EXPECT_EQ(Ui::getErrorWindow().getNotificationCount(), notices);
    // Removing both files makes a second write visible: if the next shutdown saved again, they
    // would be back.
    for (const Io::Path& file : {ini, conf}) {
        ASSERT_TRUE(std::filesystem::exists(file.toStd())) << file.nativeUtf8();
        std::filesystem::remove(file.toStd());
    }

    TestDoubles::clearRecordedCalls();
    EXPECT_EQ(rendererLibShutdown(), TRUE);
    EXPECT_TRUE(TestDoubles::recordedCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(ini.toStd()));
    EXPECT_FALSE(std::filesystem::exists(conf.toStd()));
    EXPECT_THAT(Core::getRecordedCalls(), ElementsAre(String(u"startup"), String(u"shutdown")));
    EXPECT_THAT(Ui::getRecordedCalls(), ElementsAre(String(u"startup"), String(u"shutdown")));
}

TEST_F(RendererPluginTest, RenderCoreStartsBeforeTheUiLibraryAndTheScatterCore) {
    // Both depend on the render core: when it refuses to start, neither may be started.
    Core::startup(makeShared<MaxApplicationContext>(Stack<PropertyDescriptor>{}));
    Core::clearRecordedCalls();
    EXPECT_THROW(rendererLibInitialize(nullptr), Exception);
    EXPECT_TRUE(Ui::getRecordedCalls().empty());
    EXPECT_TRUE(Scatter::getRecordedCalls().empty());
    // The test started this core itself and ends it itself, leaving none running for the next
    // test.
    Core::shutdown();
}

TEST_F(RendererPluginTest, FailedStartupShutsDownWhatItStarted) {
    // 3ds Max unloads a library whose start-up fails; a notification left registered would call into nothing.
    const int notifications = MaxStandIn::notificationRegistrationCount();
    // Each name is a call that is made to throw in its own round. The recorders are cleared per
    // round, so the lists hold that round's calls alone.
    for (const char* failing : {"registerOfficialToolbar"}) {
        TestDoubles::failCall(failing);
        Core::clearRecordedCalls();
        Scatter::clearRecordedCalls();
        TestDoubles::clearRecordedCalls();
        EXPECT_THROW(rendererLibInitialize(nullptr), std::runtime_error) << failing;
        const bool environmentStarted = std::string(failing) == "registerOfficialToolbar";
        EXPECT_EQ(MaxStandIn::viewWindowCount(), 0) << failing;
        // The environment object is still reachable after the failed start, but its checker must
        // have stopped. The condition keeps instance() from being dereferenced for a call that
        // fails before the environment exists.
        if (environmentStarted) {
            EXPECT_FALSE(MaxEnvironment::instance()->getLowMemoryChecker().isRunning());
        }
        EXPECT_FALSE(Core::isStarted()) << failing;
        // The scatter core was already up when the toolbar call threw, so its start must be paired
        // with a shutdown.
        EXPECT_THAT(Scatter::getRecordedCalls(), ElementsAre(String(u"startup 2"), String(u"shutdown"))) << failing;
        EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), notifications) << failing;
    }
    // Nothing is left for a shutdown to do.
    TestDoubles::failCall({});
    Core::clearRecordedCalls();
    // The failed start has cleaned up after itself, so this call must not shut the core down a
    // second time.
    EXPECT_EQ(rendererLibShutdown(), TRUE);
    EXPECT_TRUE(Core::getRecordedCalls().empty());
}

TEST_F(RendererPluginTest, ShutdownBeforeInitialisationDoesNothing) {
    EXPECT_EQ(rendererLibShutdown(), TRUE);
    EXPECT_TRUE(TestDoubles::recordedCalls().empty());
    EXPECT_TRUE(Core::getRecordedCalls().empty());
}

TEST_F(RendererPluginTest, LoadsBothTranslationTablesAndSwitchesToTheStoredLanguage) {
    const HINSTANCE module = WinApi::getMyModuleHandle();
    const std::string own = "English,German\nRender,Rendern\n";
    // The bytes c3 a4 are the UTF-8 form of "ä". The second escape ends at the "h", which is no
    // hexadecimal digit; a letter from a to f there would be read as part of it.
    const std::string shared = "English,German\nSelect,Ausw\xc3\xa4hlen\n";
    // Each term is in one table only, so "Render" and "Select" both translate only if both
    // resources were loaded.
    ASSERT_TRUE(WinApiStandIn_AddResource(module, L"#10", L"Localization.csv", own.data(), DWORD(own.size())));
    ASSERT_TRUE(
        WinApiStandIn_AddResource(module, L"#10", L"SharedLocalization.csv", shared.data(), DWORD(shared.size())));
    TranslationTable& translations = TranslationTable::getInstance();

    rendererLibInitialize(module);
    MaxEnvironment::instance()->getSystemSettings().setProperty(SystemSettingId::LANGUAGE, Property(String(u"German")));
    rendererLibShutdown();
    // The translation table outlives the shutdown. Setting it back to English means that German
    // after the second start has to come from the stored setting.
    translations.switchLanguage(u"English");

    rendererLibInitialize(module);
    EXPECT_EQ(translations.getCurrentLanguage(), String(u"German"));
    EXPECT_EQ(translations.getLocalized(u"Render"), String(u"Rendern"));
    EXPECT_EQ(translations.getLocalized(u"Select"), String::fromUtf8("Ausw\xc3\xa4hlen"));
    // The setting is kept across shutdowns, so English is stored again before the last one;
    // otherwise later starts would come up in German.
    MaxEnvironment::instance()->getSystemSettings().setProperty(SystemSettingId::LANGUAGE,
                                                                Property(String(u"English")));
    rendererLibShutdown();
    translations.switchLanguage(u"English");
}

TEST_F(RendererPluginTest, ClassListHoldsRendererElementsBakeElementsAndImageFormats) {
    struct Case {
        bool development;
        int count;
        const wchar_t* lastElement;
    };
    // ClassName() is wrapped in a std::wstring so that the expectations compare text and not
    // addresses.
    const auto name = [](const int index) { return std::wstring(rendererLibClassDesc(index)->ClassName()); };
    for (const Case& c : {Case{false, 44, L"VShading_Caustics"}, Case{true, 46, L"VGeometry_NormalsDiscrepancy"}}) {
        setDevelopmentEnviro(c.development);
        // Twelve classes are not render elements: the renderer at index 0, nine bake elements and
        // two image formats. For 44 classes that leaves 32 elements at 1 to 32, the bake elements
        // at 33 to 41 and the formats at 42 and 43. In development mode there are 34 elements, and
        // everything behind them moves up by two.
        const int elements = c.count - 12;
        ASSERT_EQ(rendererLibNumberClasses(), c.count);
        EXPECT_EQ(rendererLibClassDesc(0), vantorMaxClassDesc());
        EXPECT_EQ(name(1), L"VESSENTIAL_Direct");
        EXPECT_EQ(name(elements), c.lastElement);
        EXPECT_EQ(name(elements + 1), L"Vantor_Beauty");
        EXPECT_EQ(name(elements + 9), L"Vantor_NormalMap");
        EXPECT_EQ(name(c.count - 2), L"vantorExr");
        EXPECT_EQ(name(c.count - 1), L"vantorJpg");
        // Valid indices run from 0 to count - 1; the first index past either end must throw
        // instead of returning a description.
        EXPECT_THROW(rendererLibClassDesc(c.count), StopException);
        EXPECT_THROW(rendererLibClassDesc(-1), StopException);
    }
    EXPECT_EQ(std::wstring(rendererLibDescription()), L"Vantor rendering core driver");
}

TEST(SceneObjectFiltersTest, TellTheSystemsSceneObjectsApart) {
    VantorSelect select;
    VantorDisplay display;
    EXPECT_EQ(std::wstring(select.GetName()), L"Vantor");
    EXPECT_EQ(std::wstring(display.GetName()), L"Non-Vantor");
    const Class_ID light(0x423045e5, 0x294c5879);
    const Class_ID box(0x00000010, 0);
    // The light is passed with the geometry super class here and with the light super class below,
    // and is recognised both times, so its Class_ID decides. The node is null, so the answer must
    // not depend on one.
    EXPECT_TRUE(select.IsFiltered(GEOMOBJECT_CLASS_ID, light, nullptr));
    EXPECT_FALSE(display.IsVisible(LIGHT_CLASS_ID, light, nullptr));
    EXPECT_FALSE(select.IsFiltered(GEOMOBJECT_CLASS_ID, box, nullptr));
    EXPECT_TRUE(display.IsVisible(GEOMOBJECT_CLASS_ID, box, nullptr));
    for (const Class_ID& id : {Class_ID(0xa81b220e, 0x7964d0a3), Class_ID(0x2b0264bc, 0x05ec07f5),
                               Class_ID(0x63b20069, 0x325e5220), Class_ID(0x7c3a3c80, 0x09cf576f)}) {
        EXPECT_TRUE(isVantorSceneObjectClass(id));
    }
}

TEST(MaxApplicationContextTest, WindowHookRegistersTheWindowAndItsChildren) {
    MaxApplicationContext context({});
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Only the parent is handed to the hook, so the child can become registered only if the hook
    // goes through the child windows.
    HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    Interface* const max = GetCOREInterface();
    // Code 0 registers the windows and code 2 removes them again; a code the hook does not handle,
    // such as 4, throws.
    context.windowHook(parent, 0);
    EXPECT_TRUE(max->isDlgWndRegistered(parent));
    EXPECT_TRUE(max->isDlgWndRegistered(child));
    context.windowHook(parent, 2);
    EXPECT_FALSE(max->isDlgWndRegistered(parent));
    EXPECT_FALSE(max->isDlgWndRegistered(child));
    EXPECT_THROW(context.windowHook(parent, 4), StopException);
    // Destroying a window also destroys its children, so the child needs no call of its own.
    DestroyWindow(parent);

    // The host interface is shared by all tests, so the server flag and the spinner snap are
    // switched off again after use.
    max->SetNetServer(TRUE);
    EXPECT_EQ(context.getParentWindow(), nullptr);
    max->SetNetServer(FALSE);
    max->SetSpinnerSnapOn(FALSE);
    // With snapping off there is no click speed at all, which differs from a speed of zero; with
    // snapping on it is the snap value, here 0.5.
    EXPECT_EQ(context.getGlobalSpinnerClickSpeed(), NONE);
    max->SetSpinnerSnap(0.5f);
    max->SetSpinnerSnapOn(TRUE);
    EXPECT_EQ(context.getGlobalSpinnerClickSpeed(), Optional<f32>(0.5f));
    max->SetSpinnerSnapOn(FALSE);
}

} // namespace
} // namespace Tulmar::Vantor
