#pragma once

#include "VantorMax/tests/render/RendererDoubles.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {

/// The plug-in environment with its logger, a started render core, the plug-in's settings and parameter blocks
/// registered and a renderer object installed as 3ds Max's production renderer.
class RenderFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new renderer object, made the production renderer (3ds Max owns it).
    VantorMax& installRenderer();
    /// Texts of the messages shown in the error window, with their ids.
    std::vector<std::pair<i32, std::string>> shownMessages() const;
    const LogMessage* findMessage(i32 id) const;
    /// Checks that the only frame window shown is the copy of a frame buffer of `width` x `height` (its title,
    /// position 5, not autonomous, with the save button), and deletes that copy.
    static void expectOneCopyShown(int width, int height);

    MainThreadBinding mMainThread;
    VantorMax* mRenderer = nullptr;
};

} // namespace Tulmar::Vantor
