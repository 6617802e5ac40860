#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Optional.h"
#include "vantor/core/MaterialPreviewParams.h"
#include "vantor/render/FrameBuffer.h"

namespace Tulmar::Vantor {

class IScene;
class ISettings;

/// What one pass of a render works on.
struct RenderPassContext {
    IFrameBuffer& frameBuffer;
    const ISettings& settings;
    const IScene& scene;
    /// The pass being rendered, from 0, and the number of passes the render plans.
    i32 pass = 0;
    i32 passCount = 1;
    /// The core's own material-preview set-up when this render is a material preview the core lights; else none.
    Optional<MaterialPreviewParams> preview;
};

/// Renders one pass into the frame buffer's output region. A rendering-core instance's default step is its own
/// renderer (vantor/pixels/Renderer.h); `renderTestPattern` draws a pattern for tests of the render control.
using RenderStep = Function<void(const RenderPassContext& context)>;

/// How a render runs: `passCount` passes, each taking `passDurationMs` on the process clock before its step runs.
struct RenderPlan {
    i32 passCount = 1;
    i64 passDurationMs = 0;
    RenderStep step;
    /// Ends the render, as complete, once a pass finishes this long after the start (0: no limit).
    i64 timeLimitMs = 0;
};

/// Fills the output region: the beauty gets (x / width, y / height, pass fraction, 1) and element channel k the
/// constant (k + 1) / 8 with alpha 1, so tests can tell channels and positions apart.
void renderTestPattern(const RenderPassContext& context);

} // namespace Tulmar::Vantor
