// The renderer's switch of the bitmap maps' automatic reload, over the controller the scene-objects plug-in
// publishes with the bitmap map's class (a double here), and without that plug-in.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/AutoReloadSuspension.h"

#include "VantorMaxShared/BitmapTexReloadController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Tulmar::Vantor;

/// The bitmap map's class as far as the controller goes.
class BitmapMapDesc final : public ClassDesc2 {
public:
    int IsPublic() override { return FALSE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Bitmap map double"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return VANTOR_BITMAP_MAP_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

class ControllerDouble final : public BitmapTexReloadController {
public:
    explicit ControllerDouble(ClassDesc* owner)
        : BitmapTexReloadController(BITMAP_TEX_RELOAD_CONTROLLER_ID, L"BitmapTexReloadController", 0, owner, 0) {}
    bool isAutoReloadEnabled() override { return enabled; }
    void resumeAutoReload() override {
        enabled = true;
        ++resumes;
    }
    void suspendAutoReload() override {
        enabled = false;
        ++suspends;
    }

    bool enabled = true;
    int resumes = 0;
    int suspends = 0;
};

TEST(BitmapAutoReloadTest, WithoutTheSceneObjectsPluginNothingIsSuspended) {
    EXPECT_EQ(findBitmapTexReloadController(), nullptr);
    EXPECT_FALSE(suspendBitmapAutoReload());
    resumeBitmapAutoReload();
}

TEST(BitmapAutoReloadTest, TheControllerIsSuspendedAndResumedOnlyWhenItWasOn) {
    BitmapMapDesc desc;
    ControllerDouble controller(&desc);
    ASSERT_EQ(findBitmapTexReloadController(), &controller);

    EXPECT_TRUE(suspendBitmapAutoReload());
    EXPECT_FALSE(controller.enabled);
    resumeBitmapAutoReload();
    EXPECT_TRUE(controller.enabled);

    // A render suspends around its frame and resumes only what it turned off.
    { const AutoReloadSuspension frame(true); }
    EXPECT_TRUE(controller.enabled);
    controller.enabled = false;
    { const AutoReloadSuspension frame(true); }
    EXPECT_FALSE(controller.enabled);
    EXPECT_EQ(controller.resumes, 2);
    // An interactive render keeps the reload on.
    controller.enabled = true;
    { const AutoReloadSuspension interactive(false); }
    EXPECT_EQ(controller.suspends, 3);
}

} // namespace
