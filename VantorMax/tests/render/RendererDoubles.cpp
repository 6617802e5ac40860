// Doubles of the renderer's subsystems that the renderer object calls but that are not part of the library yet.

#include "VantorMax/tests/render/RendererDoubles.h"

#include <mutex>

namespace Tulmar::Vantor {

namespace RenderDoubles {

namespace {
// Guards gCalls, so doubles may record from any thread while a test reads or clears the list.
std::mutex gMutex;
std::vector<std::string> gCalls;

void record(const std::string& call) {
    std::lock_guard guard(gMutex);
    gCalls.push_back(call);
}
} // namespace

// Returns a copy made under the lock. Calls recorded later do not show up in it, so a test must
// ask again.
std::vector<std::string> calls() {
    std::lock_guard guard(gMutex);
    return gCalls;
}

void clearCalls() {
    std::lock_guard guard(gMutex);
    gCalls.clear();
}

} // namespace RenderDoubles

using RenderDoubles::record;

namespace {
// Does nothing when its parameters are accepted. It deletes itself, so it has to come from new, as
// createRenderSetupDialog() makes it.
class RenderSetupDialogDouble final : public RendParamDlg {
public:
    void AcceptParams() override {}
    void DeleteThis() override { delete this; }
};
} // namespace

// Ownership passes to the caller, who ends the dialog through DeleteThis(). The creation itself is
// not recorded.
RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax&) {
    return new RenderSetupDialogDouble();
}

// Appends the id to the text, so id 12 is recorded as "propertyChanged 12".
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
