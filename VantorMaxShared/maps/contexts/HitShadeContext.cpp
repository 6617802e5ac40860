/*
 * Answers queries about node, box, footprint and screen place for points in the scene by
 * converting what the shading point reports. The four frame methods go to the shared helpers with
 * object space kept apart from world space, so there the point's object transform applies.
 */
#include "VantorMaxShared/maps/contexts/HitShadeContext.h"

#include <algorithm>

namespace Tulmar::Vantor {

INode* HitShadeContext::Node() {
    if (const Optional<INode*> node = attribute<INode*>(AttributeKeys::SOURCE_NODE)) {
        return *node;
    }
    // Reached when the instance carries no source-node attribute, so maps that use the node
    // without a check still get one.
    return GetCOREInterface()->GetRootNode();
}

::Object* HitShadeContext::GetEvalObject() {
    // Asks the point's own handle and not Node(), whose fallback would give the root node's object
    // here instead of null.
    INode* node = mPoint->nodeHandle().get<INode>();
    return node ? node->GetObjectRef() : nullptr;
}

Point3 HitShadeContext::DP() {
    const f32 footprint = mPoint->footprint();
    return Point3(footprint, footprint, footprint);
}

Box3 HitShadeContext::ObjectBox() {
    const AxisBox box = mPoint->objectBox();
    return Box3(toPoint3(box.min), toPoint3(box.max));
}

void HitShadeContext::ScreenUV(Point2& uv, Point2& duv) {
    const StaticArray<i32, 2> resolution = mPoint->resolution();
    const f32 width = f32(resolution[0]);
    const f32 height = f32(resolution[1]);
    const Vector2 position = mPoint->imagePosition();
    // Clamping to the last pixel keeps UV below 1: at width 640, x = 700 gives 639 / 640.
    uv = Point2(std::clamp(position.x, 0.f, width - 1.f) / width, std::clamp(position.y, 0.f, height - 1.f) / height);
    duv = Point2(1.f / width, 1.f / height);
}

IPoint2 HitShadeContext::ScreenCoord() {
    const Vector2 position = mPoint->imagePosition();
    const f32 height = f32(mPoint->resolution()[1]);
    // The clamp comes before the cast: at height 480, y = 479.5 gives -0.5 and so row 0.
    return IPoint2(int(std::max(position.x, 0.f)), int(std::max(height - 1.f - position.y, 0.f)));
}

Point3 HitShadeContext::PointTo(const Point3& p, const RefFrame ito) {
    return pointInFrame(p, ito, true, false, "HitShadeContext.cpp", 63);
}

Point3 HitShadeContext::PointFrom(const Point3& p, const RefFrame ifrom) {
    return pointInFrame(p, ifrom, false, false, "HitShadeContext.cpp", 94);
}

Point3 HitShadeContext::VectorTo(const Point3& p, const RefFrame ito) {
    return vectorInFrame(p, ito, true, false, "HitShadeContext.cpp", 78);
}

Point3 HitShadeContext::VectorFrom(const Point3& p, const RefFrame ifrom) {
    return vectorInFrame(p, ifrom, false, false, "HitShadeContext.cpp", 108);
}

} // namespace Tulmar::Vantor
