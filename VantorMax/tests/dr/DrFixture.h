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

/// The distributed-rendering settings that the render settings would register, beside the system settings.
inline Stack<PropertyDescriptor> drSettingDescriptors() {
    Stack<PropertyDescriptor> all = TestDoubles::systemSettingDescriptors();
    const auto add = [&all](const i32 id, const PropertyType type, const char16_t* key, Property value) {
        PropertyDescriptor descriptor;
        descriptor.type = type;
        descriptor.id = id;
        descriptor.key = key;
        descriptor.defaultValue = std::move(value);
        all.push(std::move(descriptor));
    };
    add(1030, PropertyType::BOOL, u"dr.enable", Property(false));
    add(1033, PropertyType::STRING_ARRAY, u"dr.slaveAddresses", Property(Stack<String>()));
    add(1034, PropertyType::INT, u"dr.synchInterval", Property(i32(60)));
    add(1041, PropertyType::BOOL, u"dr.searchDuringRender", Property(false));
    add(1054, PropertyType::BOOL, u"dr.retainExr", Property(false));
    add(1056, PropertyType::BOOL_ARRAY, u"dr.slaveEnabled", Property(Stack<bool>()));
    // What a renderer object reads when it is made.
    add(185, PropertyType::INT, u"vfb.type", Property(i32(2)));
    return all;
}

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
        PropertyRegistry::addExtraDescriptors(TestDoubles::systemSettingDescriptors());
        MaxEnvironment::startup(nullptr);
        PropertyRegistry::removeExtraDescriptors();
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(drSettingDescriptors()));
        mSettings = makeShared<SimpleSettings>();
        mCore = Core::createInstance(mSettings, nullptr, u"Main1");
    }

    void TearDown() override {
        mCore->getMaster()->stop();
        mCore = nullptr;
        Core::shutdown();
        PropertyRegistry::addExtraDescriptors(TestDoubles::systemSettingDescriptors());
        MaxEnvironment::instance()->shutdown();
        PropertyRegistry::removeExtraDescriptors();
        Core::getDrSlave().reset();
        GetCOREInterface()->SetNetServer(FALSE);
        WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
        MaxStandIn::resetScene();
    }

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
