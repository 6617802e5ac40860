#pragma once

#include "max.h"

#include "maxsdk/Nitrous.h"

#include <array>

namespace Tulmar::Vantor {

/// The target object that target nodes hold.
inline const Class_ID TARGET_OBJECT_CLASS_ID(0x1020, 0);
/// Target nodes are named after their node with this suffix.
inline constexpr const wchar_t* TARGET_NODE_SUFFIX = L".Target";
/// The line between a node and its target when the node is in no highlighted state: (76, 180, 252).
inline const AColor TARGET_LINE_COLOR(0.29803923f, 0.7058824f, 0.9882353f, 1.f);

/// Flag of `TargetableObject::flags`: the node moves when targeting changes, so that switching on
/// and then off leaves it where it started.
inline constexpr DWORD TARGETABLE_MOVES_NODE = 1;

/// The "targeted" ability of a camera, camera modifier, light or sun: for every node that
/// instances `owner` it creates or removes a companion target node (aimed at by a look-at
/// controller), moves targets to a distance and draws the line to the target. Main thread only.
class TargetableObject {
public:
    explicit TargetableObject(ReferenceTarget* owner)
        : owner(owner) {}

    /// Switches targeting for the owner's instance nodes, in scene order, up to the first node
    /// whose state already is `targeted`. `distanceParam` is the owner's (block 0) float parameter
    /// that holds the target distance: read when switching on, written when switching off.
    void setTargeted(ParamID distanceParam, bool targeted);
    /// The same switch recorded for undo also while recording is suspended (as it is while a node arrives in the
    /// scene): the target node belongs to the step that made the node, which the user undoes as one.
    void setTargetedRecorded(ParamID distanceParam, bool targeted);
    /// Puts the target of every targeted instance node at `distance` straight ahead of it at t.
    void setTargetDistance(float distance, TimeValue t);
    /// Adds the Nitrous item that draws the line from the node being drawn to its target.
    void drawTargetLine(MaxSDK::Graphics::IRenderItemContainer& container);
    /// The same line through the legacy graphics window; nothing for a node without a target.
    void drawLegacyTargetLine(GraphicsWindow* gw, INode* node, TimeValue t, float zScale);
    /// Whether the legacy target line of `node` hits the graphics window's hit region (the window in
    /// pick mode, its region set); false for a node without a target.
    bool hitTestTargetLine(GraphicsWindow* gw, INode* node, TimeValue t, float zScale);
    /// The distance between the positions of `node` and its target at t.
    static float distanceToTarget(INode* node, INode* target, TimeValue t);

    ReferenceTarget* owner;
    /// While set, targeting and distance changes do nothing (the owner changes nodes itself).
    bool busy = false;
    /// Wire colour of new target nodes.
    std::array<float, 3> targetColor{TARGET_LINE_COLOR.r, TARGET_LINE_COLOR.g, TARGET_LINE_COLOR.b};
    DWORD flags = 0;

private:
    void createTargetNode(INode* node, INode* target, float distance);
};

/// Object snap to the node's pivot at t: records it as the best hit of `snap` when it lies within
/// the snap radius of `cursor` and beats the best hit so far (lower priority value, or the same
/// priority and nearer).
void snapToPivot(TimeValue t, INode* node, SnapInfo* snap, IPoint2* cursor, ViewExp* vpt);

/// Gives `node` the transform controller `control` after letting it copy the current one. When the
/// node's controller wraps others, `control` goes into the innermost wrapper that is switched on.
void installTransformController(INode* node, TMControl* control);

} // namespace Tulmar::Vantor
