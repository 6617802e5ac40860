/*
 * Follows wrapper materials and scripted cameras down to the object that renders in their place.
 * resolveRenderedMtl repeats a single step until a material answers with itself or a step finds
 * nothing, so wrappers of different kinds may nest in any order. Cameras take one step only.
 */
#include "VantorMax/core/RenderedMaterial.h"

#include "tulmar/core/Types.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

constexpr ParamID SHELL_RENDER_INDEX = 1;
constexpr ParamID SELECT_USED_SLOTS = 311;
constexpr ParamID SELECT_MATERIALS = 312;
constexpr ParamID SELECT_SELECTED_SLOT = 313;
constexpr i32 SELECT_MAX_SLOTS = 100;

/// The scripted part of a scripted plug-in object, or null.
MSPlugin* scriptedPart(Animatable* object) {
    return static_cast<MSPlugin*>(object->GetInterface(ULONG(I_MAXSCRIPTPLUGIN)));
}

Mtl* selectedMaterial(Mtl* select, const TimeValue time) {
    IParamBlock2* const block = select->GetParamBlock(0);
    if (block == nullptr) {
        return nullptr;
    }
    // Out-of-range values are pulled in, not refused: with 3 used slots, a selected slot of 5
    // becomes 2 and -1 becomes 0. The material list can still be shorter, hence the count test
    // below.
    const i32 count = std::clamp(block->GetInt(SELECT_USED_SLOTS, time), 1, SELECT_MAX_SLOTS);
    const i32 index = std::max(std::min(count - 1, block->GetInt(SELECT_SELECTED_SLOT, time)), 0);
    if (index >= block->Count(SELECT_MATERIALS)) {
        return nullptr;
    }
    return dynamic_cast<Mtl*>(block->GetReferenceTarget(SELECT_MATERIALS, time, index));
}

/// The material that renders in place of `mtl`, one step down; `mtl` itself when it renders as it is.
Mtl* step(Mtl* mtl, const TimeValue time) {
    const Class_ID id = mtl->ClassID();
    if (id == BAKE_SHELL_CLASS_ID) {
        IParamBlock2* const block = mtl->GetParamBlock(0);
        const i32 index = block != nullptr ? block->GetInt(SHELL_RENDER_INDEX, time) : -1;
        return index >= 0 && index < mtl->NumSubMtls() ? mtl->GetSubMtl(index) : nullptr;
    }
    if (id == SUBMTL0_CONTAINER_CLASS_ID) {
        return mtl->GetSubMtl(0);
    }
    // A scripted material whose delegate is not a material falls through to the class tests below.
    if (MSPlugin* const scripted = scriptedPart(mtl)) {
        if (Mtl* const delegate = dynamic_cast<Mtl*>(scripted->get_delegate())) {
            return delegate;
        }
    }
    if (id == XREFMATERIAL_CLASS_ID) {
        return mtl->GetSubMtl(0);
    }
    if (id == VANTOR_SELECT_MTL_CLASS_ID) {
        return selectedMaterial(mtl, time);
    }
    return mtl;
}

} // namespace

Mtl* resolveRenderedMtl(Mtl* mtl, const TimeValue time) {
    while (mtl != nullptr) {
        Mtl* const next = step(mtl, time);
        if (next == mtl) {
            return mtl;
        }
        mtl = next;
    }
    return nullptr;
}

CameraObject* resolveScriptedCamera(CameraObject* camera) {
    if (camera == nullptr) {
        return nullptr;
    }
    // Here the delegate's answer is final: without a camera delegate the result is null, whereas a
    // scripted material can still resolve to itself.
    if (MSPlugin* const scripted = scriptedPart(camera)) {
        return dynamic_cast<CameraObject*>(scripted->get_delegate());
    }
    return camera;
}

} // namespace Tulmar::Vantor
