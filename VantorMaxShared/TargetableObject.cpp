/*
 * Creates, removes, moves and draws the look-at targets of the nodes that instance one owner.
 * Switching on places a target node along the node's negative z axis and installs a look-at
 * controller; switching off measures the distance, deletes the target, installs a default
 * controller and restores the node's transform. The target line is built in node space for both
 * the render item and the legacy window, so its length is divided by the node's z scale. Snapping
 * to a pivot is a separate helper that uses none of this state.
 */
#include "VantorMaxShared/TargetableObject.h"

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/NodeColors.h"
#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ControlConstraints.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

using namespace MaxSDK::Graphics;

/// A tiny offset that keeps the line finite for a node scaled flat along z.
constexpr float Z_SCALE_EPSILON = 0.000001f;

AColor lineColor(INode* node) {
    const Optional<AColor> state = nodeStateColor(node);
    return state ? *state : TARGET_LINE_COLOR;
}

// Red goes into the lowest byte, then green, then blue. Adding 0.5 before the cut to int rounds to
// nearest: 0.7058824 becomes 180.
DWORD wireColor(const std::array<float, 3>& rgb) {
    auto channel = [](const float value) { return DWORD(int(value * 255.f + 0.5f)) & 0xff; };
    return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

IWrapperControl* wrapperOf(Control* control) {
    return control ? static_cast<IWrapperControl*>(control->GetInterface(I_WRAPPER_CONTROL)) : nullptr;
}

/// The line from the node being drawn to its target, kept in the node's own space.
class TargetLineItem : public Utilities::SplineRenderItem {
public:
    void Realize(DrawContext& dc) override {
        INode* node = dc.GetCurrentNode();
        // The old line goes first, so a node that has lost its target is left with none.
        ClearLines();
        INode* target = node ? node->GetTarget() : nullptr;
        if (target) {
            const TimeValue t = GetCOREInterface()->GetTime();
            const float d = TargetableObject::distanceToTarget(node, target, t);
            // The length of the z row is the node's z scale. With a distance of 100 and a scale of
            // 2 the line ends at local z -50, which the node's transform stretches back to 100.
            const float z = node->GetNodeTM(t).GetRow(2).Length();
            const Point3 points[] = {Point3(0.f, 0.f, 0.f), Point3(0.f, 0.f, -d / (z + Z_SCALE_EPSILON))};
            AddLineStrip(points, lineColor(node), 2, false);
        }
        SplineRenderItem::Realize(dc);
    }
    void Display(DrawContext& dc) override {
        if (INode* node = dc.GetCurrentNode()) {
            const ObjectState& state = node->EvalWorldState(dc.GetTime());
            if (Matrix3* objectTm = const_cast<ObjectState&>(state).GetTM()) {
                // Takes the object state's own transform back out of the world matrix, because the
                // line's points are given in node space and not in object space.
                dc.SetWorldMatrix(Inverse(*objectTm) * dc.GetWorldMatrix());
            }
        }
        SplineRenderItem::Display(dc);
    }
};

} // namespace

float TargetableObject::distanceToTarget(INode* node, INode* target, const TimeValue t) {
    return (target->GetNodeTM(t).GetTrans() - node->GetNodeTM(t).GetTrans()).Length();
}

void installTransformController(INode* node, TMControl* control) {
    Control* current = node->GetTMController();
    IWrapperControl* innermostOn = nullptr;
    // The walk goes on past wrappers that are switched off. With A on, B off inside it and C on
    // inside that, `control` goes into C, and A and B stay as they are.
    for (IWrapperControl* wrapper = wrapperOf(current); wrapper; wrapper = wrapperOf(wrapper->GetWrappedControl())) {
        if (wrapper->IsWrapping()) {
            innermostOn = wrapper;
        }
    }
    if (innermostOn) {
        // The old controller is copied while it is still in place; after the swap it may already
        // have been released.
        control->Copy(innermostOn->GetWrappedControl());
        innermostOn->SetWrappedControl(control);
    } else {
        control->Copy(current);
        node->SetTMController(control);
    }
}

void TargetableObject::setTargetedRecorded(const ParamID distanceParam, const bool targeted) {
    const bool suspended = theHold.IsSuspended();
    // Only a suspension found on entry is lifted, and it is put back afterwards, so the caller's
    // own suspend and resume calls stay paired.
    if (suspended) {
        theHold.Resume();
    }
    setTargeted(distanceParam, targeted);
    if (suspended) {
        theHold.Suspend();
    }
}

void TargetableObject::setTargeted(const ParamID distanceParam, const bool targeted) {
    if (busy) {
        return;
    }
    Interface* ip = GetCOREInterface();
    for (INode* node : nodesOfBaseObject(dynamic_cast<::Object*>(owner))) {
        if ((node->GetTarget() != nullptr) == targeted) {
            break;
        }
        IParamBlock2* block = owner->GetParamBlock(0);
        const TimeValue t = ip->GetTime();
        if (targeted) {
            auto* targetObject =
                static_cast<::Object*>(ip->CreateInstance(GEOMOBJECT_CLASS_ID, TARGET_OBJECT_CLASS_ID));
            INode* target = ip->CreateObjectNode(targetObject);
            const float distance = block ? block->GetFloat(distanceParam, t) : 0.f;
            // Backs an unmirrored node away along its z axis, so that the target, placed the same
            // distance ahead, lands where the node stood. With distance 100 the node goes to local
            // z 100 and the target to the old origin.
            if (flags & TARGETABLE_MOVES_NODE) {
                Matrix3 tm = node->GetNodeTM(t);
                tm.PreTranslate(Point3(0.f, 0.f, tm.Parity() ? -distance : distance));
                node->SetNodeTM(0, tm);
            }
            createTargetNode(node, target, distance);
        } else {
            INode* target = node->GetTarget();
            // Distance and transform are read before the target is deleted and the controller
            // replaced, since both depend on what those steps take away.
            const float distance = distanceToTarget(node, target, t);
            Matrix3 tm = node->GetNodeTM(t);
            ip->DeleteNode(target, TRUE);
            installTransformController(node, static_cast<TMControl*>(NewDefaultMatrix3Controller()));
            if (flags & TARGETABLE_MOVES_NODE) {
                // The measured distance is in world units, but `PreTranslate` works along the
                // node's scaled axes. The length of the x row serves as the scale: distance 100 at
                // scale 2 gives a step of 50.
                const float scale = tm.GetRow(0).Length();
                const float step = distance / scale;
                tm.PreTranslate(Point3(0.f, 0.f, tm.Parity() ? step : -step));
            }
            // Puts the node back at the transform read earlier, with the step applied if the flag
            // is set, now that the look-at controller no longer steers it.
            node->SetNodeTM(0, tm);
            if (block) {
                block->SetValue(distanceParam, 0, distance);
            }
        }
    }
}

void TargetableObject::createTargetNode(INode* node, INode* target, const float distance) {
    const MSTR name = MSTR(node->GetName()) + MSTR(TARGET_NODE_SUFFIX);
    target->SetName(name.data());
    const TimeValue t = GetCOREInterface()->GetTime();
    // The target is placed from the transform the node has before the look-at controller goes in,
    // so it already lies in the direction the node faces.
    Matrix3 tm = node->GetNodeTM(t);
    tm.PreTranslate(Point3(0.f, 0.f, -distance));
    target->SetNodeTM(t, tm);
    target->SetWireColor(wireColor(targetColor));
    auto* lookAt = static_cast<TMControl*>(CreateLookatControl());
    installTransformController(node, lookAt);
    // Comes after the install, which first copies the old controller into `lookAt`.
    lookAt->SetTarget(target);
    target->SetIsTarget(TRUE);
}

void TargetableObject::setTargetDistance(const float distance, const TimeValue t) {
    if (busy) {
        return;
    }
    for (INode* node : nodesOfBaseObject(dynamic_cast<::Object*>(owner))) {
        if (INode* target = node->GetTarget()) {
            Matrix3 tm = node->GetNodeTM(t);
            // The offset runs along the node's own axes and takes on their scale: a distance of 50
            // on a node with z scale 2 puts the target 100 world units away.
            tm.PreTranslate(Point3(0.f, 0.f, -distance));
            target->SetNodeTM(t, tm);
        }
    }
}

void TargetableObject::drawTargetLine(IRenderItemContainer& container) {
    addCustomRenderItem(container, new TargetLineItem);
}

void TargetableObject::drawLegacyTargetLine(GraphicsWindow* gw, INode* node, const TimeValue t, const float zScale) {
    INode* target = node->GetTarget();
    if (!target) {
        return;
    }
    const AColor colour = lineColor(node);
    gw->setColor(LINE_COLOR, colour.r, colour.g, colour.b);
    const float d = distanceToTarget(node, target, t);
    // The points are in node space, so the window's transform must already be the node's, and
    // `zScale` must be the z scale of that transform.
    Point3 points[] = {Point3(0.f, 0.f, 0.f), Point3(0.f, 0.f, -d / (zScale + Z_SCALE_EPSILON))};
    gw->polyline(2, points, nullptr, FALSE, nullptr);
}

bool TargetableObject::hitTestTargetLine(GraphicsWindow* gw, INode* node, const TimeValue t, const float zScale) {
    // Without this, a hit left by earlier drawing would count as a hit on the line.
    gw->clearHitCode();
    drawLegacyTargetLine(gw, node, t, zScale);
    return gw->checkHitCode() != FALSE;
}

void snapToPivot(const TimeValue t, INode* node, SnapInfo* snap, IPoint2* cursor, ViewExp* vpt) {
    const int priority = snap->priority;
    // A priority of 0 or less takes no part. Lower values win, so a better best hit ends the test
    // before the pivot is projected.
    if (priority <= 0 || snap->bestPriority < priority) {
        return;
    }
    const Point3 pivot = node->GetNodeTM(t).GetTrans();
    Point3 screen;
    vpt->getGW()->wTransPoint(&pivot, &screen);
    // Measured on the screen after projection, so the snap radius does not depend on how far the
    // pivot is from the view.
    const float distance = std::hypot(screen.x - float(cursor->x), screen.y - float(cursor->y));
    if (distance > float(snap->strength)) {
        return;
    }
    // Here the priority is at most the best one, so only ties can fail. Against a best hit of
    // priority 2 at distance 5, priority 2 at 5 loses, priority 2 at 4 wins, and priority 1 at 9
    // wins.
    if (priority >= snap->bestPriority && distance >= snap->bestDist) {
        return;
    }
    snap->found = 1;
    snap->bestPriority = priority;
    snap->bestWorld = pivot;
    snap->bestScreen = IPoint2(int(screen.x), int(screen.y));
    snap->bestDist = distance;
}

} // namespace Tulmar::Vantor
