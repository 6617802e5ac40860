/*
 * Passes shading calls on to a delegate material held as reference 0, and falls back to defaults
 * without one.
 */
#include "maxsdk/StdMtls.h"

namespace MaxStandIn {

ScriptedMtl::ScriptedMtl(const Class_ID id, Mtl* delegate)
    : mId(id) {
    if (delegate) {
        ReplaceReference(0, delegate);
    }
}

ScriptedMtl::~ScriptedMtl() {
    DeleteAllRefsFromMe();
}

void* ScriptedMtl::GetInterface(const ULONG id) {
    // The cast to MSPlugin must come before the conversion to void*, as that base may lie at
    // another address.
    return id == I_MAXSCRIPTPLUGIN ? static_cast<MSPlugin*>(this) : Mtl::GetInterface(id);
}

void ScriptedMtl::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        // A target that is not an Mtl leaves no delegate.
        mDelegate = dynamic_cast<Mtl*>(target);
    }
}

Color ScriptedMtl::GetAmbient(const int mtlNum, const BOOL backFace) {
    return mDelegate ? mDelegate->GetAmbient(mtlNum, backFace) : Mtl::GetAmbient(mtlNum, backFace);
}

Color ScriptedMtl::GetDiffuse(const int mtlNum, const BOOL backFace) {
    return mDelegate ? mDelegate->GetDiffuse(mtlNum, backFace) : Mtl::GetDiffuse(mtlNum, backFace);
}

void ScriptedMtl::Shade(ShadeContext& sc) {
    if (mDelegate) {
        mDelegate->Shade(sc);
    } else {
        Mtl::Shade(sc);
    }
}

void ScriptedMtl::Update(const TimeValue t, Interval& valid) {
    // Without a delegate the interval stays as the caller gave it.
    if (mDelegate) {
        mDelegate->Update(t, valid);
    }
}

Interval ScriptedMtl::Validity(const TimeValue t) {
    return mDelegate ? mDelegate->Validity(t) : FOREVER;
}

} // namespace MaxStandIn
