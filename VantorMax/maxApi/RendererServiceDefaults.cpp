// Neutral answers for the operations of the renderer's subsystems that the renderer object calls and that are not
// part of the library yet. Each is a weak definition: a subsystem that joins the library brings its own, which takes
// precedence at link time, and its entry here should then be deleted.

#include "VantorMax/core/RendererServices.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

namespace {

class NoElementsHandler final : public IRenderElementsHandler {
public:
    void saveRenderElements(bool) override {}
};

} // namespace

VANTOR_PENDING bool dockedFbWindowExists() {
    return false;
}

VANTOR_PENDING IPoint2 dockedFbClientSize() {
    return IPoint2(0, 0);
}

VANTOR_PENDING SharedPtr<IFbWindow> createFbWindow(i32, VantorMax&) {
    return nullptr;
}

VANTOR_PENDING void saveAllElements(IRenderingCore&, const String&) {}

VANTOR_PENDING RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax&) {
    return nullptr;
}

VANTOR_PENDING void renderSetupPropertyChanged(RendParamDlg&, i32) {}

VANTOR_PENDING void updateRenderSetupVisibility(RendParamDlg&) {}

VANTOR_PENDING void updateAllRenderSetupRollouts(RendParamDlg&) {}

VANTOR_PENDING void showLightMixSetupDialog(VantorMax&, HWND) {}

VANTOR_PENDING void commitRenderSetupDialog() {}

VANTOR_PENDING ITabDialogObject* renderSetupTabObject() {
    return nullptr;
}

VANTOR_PENDING CameraExportResult parseCamera(RenderParams&, IMaxSettings&, IScene&) {
    CameraExportResult result;
    return result;
}

VANTOR_PENDING Optional<f32> cameraModifierShutterSpeed(INode*, TimeValue) {
    return NONE;
}

VANTOR_PENDING void setupCustomMtlPreview(IRenderingCore&) {}

VANTOR_PENDING std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore&, ISceneParser&) {
    return std::make_unique<NoElementsHandler>();
}

VANTOR_PENDING bool isOwnRenderElement(IRenderElement*) {
    return false;
}

VANTOR_PENDING void refreshLightSelectDialog(IParamBlock2*) {}

VANTOR_PENDING bool runSceneCheck() {
    return true;
}

VANTOR_PENDING void sendRenderBeginTelemetry(Telemetry::RenderProtocol&, const IMaxSettings&, const RenderParams&) {}

VANTOR_PENDING void sendRenderEndTelemetry(Telemetry::RenderProtocol&, i32) {}

VANTOR_PENDING void showListerDialog(HWND, i32) {}

VANTOR_PENDING void refreshMaterialEditorSlots() {}

VANTOR_PENDING f32 fileOutputGamma() {
    return gammaMgr.IsEnabled() ? gammaMgr.GetFileOutGamma() : 1.f;
}

} // namespace Tulmar::Vantor
