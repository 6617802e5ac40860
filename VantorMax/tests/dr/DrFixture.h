/*
 * Brings up and takes down the plug-in environment and a render core around a test, and gives the
 * derived suites the log and the error window to check. SetUp empties the configuration folder
 * before the environment starts, so that the log read by mainLog holds the lines of the current
 * test. TearDown goes the other way: the core first, then the environment, then the state of the
 * host and the process. A derived fixture calls the SetUp here before its own steps and the
 * TearDown here after them.
 */
#pragma once

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/PluginServicesDoubles.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "max.h"

#include "tulmar/io/Files.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/props/SimpleSettings.h"
#include "vantorui/ErrorWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace Tulmar::Vantor::DrTesting {

/// A started plug-in environment (its logger writes the main log and fills the error window) and a render core
/// instance over in-memory settings, in an empty configuration folder, with a fresh scene.
class DrFixture : public testing::Test {
protected:
    void SetUp() override {
        std::error_code ignored;
        std::filesystem::remove_all(getPluginConfigDir().toStd(), ignored);
        std::filesystem::create_directories(getPluginConfigDir().toStd(), ignored);
        TestDoubles::resetHost();
        MaxStandIn::resetScene();
        // The parameter defaults are registered as extra descriptors just for the environment's
        // startup. The core is handed them separately, through its application context.
        PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
        MaxEnvironment::startup(nullptr);
        PropertyRegistry::removeExtraDescriptors();
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
        mSettings = makeShared<SimpleSettings>();
        mCore = Core::createInstance(mSettings, nullptr, u"Main1");
    }

    void TearDown() override {
        // The master is reached through mCore, so it is stopped before that reference goes and
        // before the core shuts down.
        mCore->getMaster()->stop();
        mCore = nullptr;
        Core::shutdown();
        PropertyRegistry::addExtraDescriptors(finalizeParamDefaults());
        MaxEnvironment::instance()->shutdown();
        PropertyRegistry::removeExtraDescriptors();
        // The slave, the network server flag and the environment variable outlive a fixture. Left
        // set, they could put the next test into slave mode.
        Core::getDrSlave().reset();
        GetCOREInterface()->SetNetServer(FALSE);
        WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
        MaxStandIn::resetScene();
    }

    // An unreadable log gives an empty string: a check for a text then fails, but a check that a
    // text is absent passes.
    static std::string mainLog() {
        const Expected<std::string> log = Io::readWholeFile(getPluginConfigDir() / Io::Path(u"VantorMax2015_log.txt"));
        return log ? *log : std::string();
    }

    /// The ids and texts of the messages the error window was given, as "id: text".
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
            texts.push_back(std::to_string(message.id) + ": " + message.text.asUtf8());
        }
        return texts;
    }

    MainThreadBinding mMainThread;
    SharedPtr<SimpleSettings> mSettings;
    SharedPtr<IRenderingCore> mCore;
    RenderParams mParams;
};

} // namespace Tulmar::Vantor::DrTesting
