// Doubles of the renderer's subsystems that the renderer object calls but that are not part of the library yet.

#include "VantorMax/tests/render/RendererDoubles.h"

#include <mutex>

namespace Tulmar::Vantor {

namespace RenderDoubles {

namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;
std::vector<SharedPtr<FbWindowDouble>> gWindows;

void record(const std::string& call) {
    std::lock_guard guard(gMutex);
    gCalls.push_back(call);
}
} // namespace

std::vector<std::string> calls() {
    std::lock_guard guard(gMutex);
    return gCalls;
}

void clearCalls() {
    std::lock_guard guard(gMutex);
    gCalls.clear();
    gWindows.clear();
}

std::vector<SharedPtr<FbWindowDouble>> createdWindows() {
    std::lock_guard guard(gMutex);
    return gWindows;
}

Answers& answers() {
    static Answers instance;
    return instance;
}

} // namespace RenderDoubles

using RenderDoubles::record;

Optional<f32> cameraModifierShutterSpeed(INode*, TimeValue) {
    return RenderDoubles::answers().modifierShutterSpeed;
}

bool dockedFbWindowExists() {
    return RenderDoubles::answers().dockedWindowExists;
}

IPoint2 dockedFbClientSize() {
    return RenderDoubles::answers().dockedSize;
}

SharedPtr<IFbWindow> createFbWindow(const i32 kind, VantorMax&) {
    auto window = makeShared<RenderDoubles::FbWindowDouble>(kind);
    std::lock_guard guard(RenderDoubles::gMutex);
    RenderDoubles::gWindows.push_back(window);
    return window;
}

void saveAllElements(IRenderingCore&, const String& filename) {
    record("saveAllElements " + filename.asUtf8());
}

namespace {
class RenderSetupDialogDouble final : public RendParamDlg {
public:
    void AcceptParams() override {}
    void DeleteThis() override { delete this; }
};
} // namespace

RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax&) {
    return new RenderSetupDialogDouble();
}

void renderSetupPropertyChanged(RendParamDlg&, const i32 id) {
    record("propertyChanged " + std::to_string(id));
}

void updateRenderSetupVisibility(RendParamDlg&) {
    record("updateVisibility");
}

void updateAllRenderSetupRollouts(RendParamDlg&) {
    record("updateAllRollouts");
}

void commitRenderSetupDialog() {
    record("commitRenderSetupDialog");
}

void showLightMixSetupDialog(VantorMax&, HWND) {
    record("showLightMixSetupDialog");
}

void refreshLightSelectDialog(IParamBlock2*) {
    record("refreshLightSelectDialog");
}

void showListerDialog(HWND, const i32 tab) {
    record("showListerDialog " + std::to_string(tab));
}

void refreshMaterialEditorSlots() {
    record("refreshMaterialEditorSlots");
}

} // namespace Tulmar::Vantor
