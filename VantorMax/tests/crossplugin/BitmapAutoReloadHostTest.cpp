// The renderer's switch of the bitmap maps' automatic reload over the real controller: the scene-objects plug-in is
// loaded by the host's plug-in loader, as 3ds Max loads it, next to the renderer's code in this program.

#include "VantorMax/core/RendererServices.h"

#include "VantorMaxShared/BitmapTexReloadController.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/Notify.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Tulmar::Vantor;

TEST(BitmapAutoReloadHostTest, TheLoadedPluginsControllerIsSuspendedAndResumed) {
    EXPECT_FALSE(suspendBitmapAutoReload()) << "no scene-objects plug-in yet";

    DllDir dlls;
    const MaxStandIn::DllLoadResult loaded = dlls.loadDll(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring());
    ASSERT_TRUE(loaded.loaded()) << std::filesystem::path(loaded.error).string();
    BitmapTexReloadController* const controller = findBitmapTexReloadController();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isAutoReloadEnabled()) << "the reload is on at start";

    EXPECT_TRUE(suspendBitmapAutoReload());
    EXPECT_FALSE(controller->isAutoReloadEnabled());
    EXPECT_FALSE(suspendBitmapAutoReload()) << "already off: a second render must not turn it on afterwards";
    resumeBitmapAutoReload();
    EXPECT_TRUE(controller->isAutoReloadEnabled());

    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_TRUE(dlls.unloadAll().empty());
}

} // namespace
