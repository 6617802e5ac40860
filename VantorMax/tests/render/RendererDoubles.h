#pragma once

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/VantorMax.h"

#include <string>
#include <vector>

namespace Tulmar::Vantor::RenderDoubles {

/// A frame-buffer window that counts what it was told.
class FbWindowDouble final : public IFbWindow {
public:
    explicit FbWindowDouble(i32 kind)
        : kind(kind) {}
    /// Kind 0 is 3ds Max's own frame buffer, which reports kind 1, unless a test makes it report another kind.
    i32 getKind() const override { return reportedKind ? *reportedKind : kind == 0 ? 1 : kind; }
    bool show(bool visible) override {
        shown = visible;
        return true;
    }
    void redraw(i32 mode) override { redraws.push_back(mode); }
    void refresh() override { ++refreshes; }
    void frameStart(Bitmap*) override { ++frameStarts; }
    void frameEnd() override { ++frameEnds; }

    i32 kind;
    Optional<i32> reportedKind;
    bool shown = false;
    std::vector<i32> redraws;
    i32 refreshes = 0;
    i32 frameStarts = 0;
    i32 frameEnds = 0;
};

/// What the doubles were asked, in order ("resetRuntimeValues 0", "refreshMaterialEditorSlots", ...).
std::vector<std::string> calls();
void clearCalls();
/// The windows made by createFbWindow, in order.
std::vector<SharedPtr<FbWindowDouble>> createdWindows();

/// The answers of the doubles that tests set.
struct Answers {
    bool dockedWindowExists = false;
    IPoint2 dockedSize{800, 600};
    /// What the system's own camera and camera modifier set, when the view's camera is one.
    Optional<f32> modifierShutterSpeed;
};
Answers& answers();

} // namespace Tulmar::Vantor::RenderDoubles
