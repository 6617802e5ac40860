/*
 * Supplies the default behaviour of scene objects and the matrix and validity handling of their
 * evaluated state.
 */
#include "maxsdk/Object.h"

#include "maxsdk/INode.h"

void ObjectState::SetTM(Matrix3* mat, const Interval valid) {
    mHasTM = mat != nullptr;
    mTM = mat ? *mat : Matrix3();
    mTMValid = valid;
}

Interval ObjectState::Validity(const TimeValue t) const {
    // Without an object only the matrix limits the interval.
    Interval valid = obj ? obj->ObjectValidity(t) : FOREVER;
    valid &= mTMValid;
    return valid;
}

void Object::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    // An empty box has no real corners to transform, so it is passed on as it is.
    if (!node || local.IsEmpty()) {
        box = local;
        return;
    }
    box = local * node->GetObjectTM(t);
}

Object* Object::MakeShallowCopy(ULONG) {
    // The default is a full clone; types with a cheaper way override it.
    RemapDir remap;
    return dynamic_cast<Object*>(Clone(remap));
}

Mesh* GeomObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    needDelete = FALSE;
    return nullptr;
}
