#pragma once

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/core/Core.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tulmar::Vantor::SettingsTest {

/// The render core with the plug-in's keys, the generated blocks, the plug-in environment and a renderer object as
/// 3ds Max's production renderer, whose store is bound to its scene block.
class SettingsFixture : public testing::Test {
protected:
    void SetUp() override {
        if (!Core::isStarted()) {
            Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
        }
        registerParamBlocks();
        TestDoubles::resetHost();
        MaxStandIn::resetScene();
        MaxEnvironment::startup(nullptr);
        TestDoubles::resetSystemSettings();
        gammaMgr.ResetDefaults();
        renderer = new VantorMax();
        GetCOREInterface()->AssignRenderer(RS_Production, renderer);
    }

    void TearDown() override {
        GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
        MaxEnvironment::instance()->shutdown();
        unregisterParamBlockNotification();
        gammaMgr.ResetDefaults();
        TestDoubles::resetHost();
        pumpMainThread();
    }

    MaxSettings& store() { return renderer->getSettings(); }
    IParamBlock2& block() { return *renderer->GetParamBlock(0); }

    /// Reset by a test that needs the main thread unbound for a while.
    std::optional<MainThreadBinding> mainThread{std::in_place};
    VantorMax* renderer = nullptr;
};

} // namespace Tulmar::Vantor::SettingsTest
