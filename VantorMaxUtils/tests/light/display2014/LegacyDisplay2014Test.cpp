// The 3ds Max 2014 build of the light and the camera: no Nitrous display, so both draw through the legacy window
// alone, with the same steps and constants as in the later build.

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightClassDesc.h"

#include "maxsdk/Nitrous.h"
#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

// Fails the compile for any other version value, so the checks for an absent display interface
// below can't be built against a version they don't describe.
static_assert(VANTOR_MAX_VERSION == 2014, "this program tests the 2014 build");

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class LegacyDisplay2014Test : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // With wire drawing off, the light test can expect one record for each mesh face.
        view.setWire(false);
    }
    void TearDown() override { MaxStandIn::resetScene(); }

    // Declared before the view, so it is constructed first and destroyed last, and stays alive
    // through SetUp, the test body and TearDown.
    MainThreadBinding mainThread;
    ViewExp view;
};

TEST_F(LegacyDisplay2014Test, TheLightHasNoNitrousDisplayAndDrawsItsMeshAndGizmo) {
    auto* light = static_cast<Light*>(lightClassDesc().Create());
    INode* node = GetCOREInterface()->CreateObjectNode(light);
    light->GetParamBlock(0)->SetValue(LIGHT_WIDTH, 0, 1.f);
    EXPECT_EQ(light->GetInterface(MaxSDK::Graphics::IOBJECT_DISPLAY2_INTERFACE_ID), nullptr);
    light->Display(0, node, &view, 0);
    const size_t meshFaces = size_t(light->shapeObject().mesh(0).getNumFaces());
    // Each mesh face and each gizmo line leaves one record, so a missing or doubled drawing pass
    // changes the sum.
    EXPECT_EQ(view.getGW()->records().size(), meshFaces + light->gizmoLines(0).size());
}

TEST_F(LegacyDisplay2014Test, TheCameraHasNoNitrousDisplayAndFillsItsRangesInTheLegacyWindow) {
    auto* camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
    INode* node = GetCOREInterface()->CreateObjectNode(camera);
    IParamBlock2* block = camera->GetParamBlock(0);
    block->SetValue(CAM_ENVIRO_NEAR, 0, 10.f);
    block->SetValue(CAM_ENVIRO_FAR, 0, 50.f);
    block->SetValue(CAM_SHOW_ENVIRO_RANGES, 0, 1);
    EXPECT_EQ(camera->GetInterface(MaxSDK::Graphics::IOBJECT_DISPLAY2_INTERFACE_ID), nullptr);
    camera->Display(0, node, &view, 0);
    size_t fills = 0;
    for (const GraphicsWindow::Record& record : view.getGW()->records()) {
        // Comparing with the whole mask counts a record only if it has all of these bits; a plain
        // non-zero test would also take records that share just one of them.
        if ((record.limits & 0x460002) == 0x460002) {
            EXPECT_EQ(record.material.opacity, 0.05f);
            ++fills;
        }
    }
    // The count also guards the opacity check in the loop, which would pass unnoticed if no record
    // matched the mask.
    EXPECT_EQ(fills, 4u) << "two quads of two triangles";
}

} // namespace
