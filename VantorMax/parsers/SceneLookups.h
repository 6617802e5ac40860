#pragma once

#include "VantorMax/core/RendererServices.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// What a render kept about a picked pixel's geometry: the node recorded for it (null for the background) and,
/// for an element of a scatter, its index.
struct PickRecord {
    INode* node = nullptr;
    Optional<i32> elementIndex;
};

/// The scene node a pick found, or why there is none, and the picked element's index.
struct PickLookup {
    INode* node = nullptr;
    String error;
    Optional<i32> elementIndex;
};

/// The node the render reference (the animation handle of the node a render used, shared by that render) names
/// while the render's data lives and the handle still names a node; null otherwise.
INode* resolveRenderReference(const WeakPtr<u64>& render);

/// The scene node of `pick`, found by walking the scene (group members included). Main thread.
PickLookup findPickedNode(const WeakPtr<u64>& render, const PickRecord& pick);

/// Gives the render's camera node the focus distance `distance`: its camera modifier's focus override when that is
/// on, else the system camera's own override when that is on, else the camera's target distance. Main thread.
void setCameraFocusFromPick(const WeakPtr<u64>& render, f32 distance);

/// The frame-buffer windows' look-ups for the renders of one renderer, whose camera handle `render` is.
class SceneLookup final : public ISceneLookup {
public:
    explicit SceneLookup(WeakPtr<u64> render)
        : mRender(std::move(render)) {}

    PickedNode findPickedNode(const PickObjectResult& pick) override;
    void setCameraFocusFromPick(f32 distance, const PickObjectResult& pick) override;

private:
    WeakPtr<u64> mRender;
};

} // namespace Tulmar::Vantor
