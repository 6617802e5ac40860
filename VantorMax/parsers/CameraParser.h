#pragma once

#include "VantorMax/core/RenderHost.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "vantor/props/ISettings.h"
#include "vantor/scene/CameraData.h"
#include "vantor/scene/IScene.h"

namespace Tulmar::Vantor {

class RenderParams;

/// What the camera parser makes of one rendered frame.
using ParsedCamera = CameraExportResult;

/// Turns what 3ds Max renders (a scene camera, a viewport or a baked object) into the render core's camera, once
/// per frame on the main thread, before the scene is parsed.
class CameraParser {
public:
    static ParsedCamera parse(RenderParams& params, IMaxSettings& settings, IScene& scene);

    /// The camera of `node`; answers the nodes the camera's own visibility list names, when it has one on.
    static Optional<RenderSelectedFilter> parseSceneCamera(INode* node, RenderParams& params, IMaxSettings& settings,
                                                           CameraData& camera);
    static void parseViewportCamera(const RenderParams& params, CameraData& camera);
    /// The texture space of the baked node: its triangles with texture area, the bake dilation, and the further
    /// bake nodes handed to `scene`.
    static void parseBakeCamera(RenderParams& params, CameraData& camera, IScene& scene);
    /// The image window of blow-up and crop renders, and the region of region renders.
    static Optional<Bucket> applyImageWindow(const RenderParams& params, CameraData& camera);
};

/// The sample times of the camera over the shutter: n + 1 ticks from the shutter's open to its close.
Stack<TimeValue> cameraSampleTimes(TimeValue open, TimeValue close, i32 segments);

/// The focus distance half-way through the shutter: the static value without two samples, else the blend of
/// the two samples around the middle.
f32 midShutterFocus(const AnimatedType<f32>& focus);

/// What the camera modifier `modifier` overrides of the render settings (as per-render overrides of `settings`)
/// and of the camera. `sampleTimes` are the camera's sample times when it is sampled over the shutter, else empty.
void applyCameraModOverrides(Modifier* modifier, TimeValue t, const Stack<TimeValue>& sampleTimes,
                             IMaxSettings& settings, CameraData& camera);

/// The fix the cube-map aspect warning offers: cancels the render and sets 3ds Max's output to width / ratio
/// lines of (width / ratio) × ratio pixels. Answers true (the fix ran).
bool fixCubemapAspect(i32 width, i32 height, i32 ratio);

} // namespace Tulmar::Vantor
