#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The world and deformation boxes of an object whose every box derives from its local bounding box.
inline void worldBoxFromLocal(::Object& object, const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    object.GetLocalBoundBox(t, node, vpt, local);
    box = node != nullptr ? local * node->GetObjectTM(t) : local;
}

inline void deformBoxFromLocal(::Object& object, const TimeValue t, Box3& box, Matrix3* tm) {
    object.GetLocalBoundBox(t, nullptr, nullptr, box);
    if (tm != nullptr) {
        box = box * *tm;
    }
}

} // namespace Tulmar::Vantor
