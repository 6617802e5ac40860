/*
 * Reacts to edits of the elements' parameter blocks: it refreshes rollouts when node lists change,
 * turns away nodes that emit no light, and lets one light-select element at a time hold node
 * source 1. 3ds Max calls the accessors and the validator while a block is being changed, so they
 * act on the value passed in and on its owner. The shared instances at the end are given to the
 * block descriptors by plain pointer.
 */
#include "VantorMax/renderElements/ElementAccessors.h"

#include "VantorMax/renderElements/RenderElements.h"

#include "VantorMaxShared/LightmixModifiable.h"
#include "VantorMaxShared/TexmapEval.h"

#include "tulmar/core/Exception.h"
#include "tulmarwx/MessageDialog.h"

namespace Tulmar::Vantor {

namespace {

constexpr ParamID NODE_SOURCE = 753;
constexpr ParamID LIGHT_MTL_EMIT_LIGHT = 162;

void invalidateBlockUi(ReferenceMaker* owner) {
    auto* const element = dynamic_cast<RenderElementBase*>(owner);
    if (element != nullptr) {
        element->descriptor().blockDesc().InvalidateUI();
    }
}

/// The system's light material (the material that takes a light mix) with `emitLight` on at `t`.
bool isEmittingLightMtl(Mtl* mtl, const TimeValue t) {
    if (dynamic_cast<LightmixModifiable*>(mtl) == nullptr) {
        return false;
    }
    IParamBlock2* const block = mtl->GetParamBlock(0);
    return block != nullptr && block->GetInt(LIGHT_MTL_EMIT_LIGHT, t) != 0;
}

} // namespace

bool isLightEmitterNode(INode* node) {
    if (node == nullptr) {
        return false;
    }
    // The object and the emitLight switch are both read at the current scene time, so an animated
    // switch can give another answer on another frame.
    const TimeValue t = GetCOREInterface()->GetTime();
    ::Object* const object = node->EvalWorldState(t).obj;
    if (object == nullptr) {
        return false;
    }
    if (object->SuperClassID() == LIGHT_CLASS_ID) {
        return true;
    }
    // The visitor answers false on an emitting material, and the negation turns a visit that ended
    // so into a yes. One emitting material anywhere in the tree is enough.
    return !visitMtlTree(node->GetMtl(), [t](Mtl* mtl) { return !isEmittingLightMtl(mtl, t); });
}

void NodeListRefreshAccessor::Set(PB2Value&, ReferenceMaker* owner, ParamID, int, TimeValue) {
    invalidateBlockUi(owner);
}

void NodeListRefreshAccessor::TabChanged(tab_changes, Tab<PB2Value>*, ReferenceMaker* owner, ParamID, int, int) {
    invalidateBlockUi(owner);
}

void NodeSourceAccessor::Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) {
    IRenderElementMgr* const manager = GetCurRenderElementMgr();
    // Only a change of nodeSource to 1 starts the search, so writing 0 back further down cannot
    // start another one if the block calls this accessor again.
    if (id != NODE_SOURCE || value.i != 1 || manager == nullptr) {
        return;
    }
    for (int i = 0; i < manager->NumRenderElements(); ++i) {
        auto* const other = asOwnRenderElement(manager->GetRenderElement(i));
        if (other == nullptr || other == owner || other->ClassID() != LIGHT_SELECT_ELEMENT_CLASS_ID ||
            readPblockIntInRange(&other->block(), NODE_SOURCE, t) != 1) {
            continue;
        }
        value.i = 0;
        // Where the block stored the value before asking the accessor, it takes the 0 back as well.
        if (auto* const edited = asOwnRenderElement(dynamic_cast<IRenderElement*>(owner));
            edited != nullptr && edited->block().GetInt(NODE_SOURCE, t) != 0) {
            edited->block().SetValue(NODE_SOURCE, t, 0);
        }
        Wx::showOkDialog(GetCOREInterface()->GetMAXHWnd(), u"Error",
                         u"There can be only one LightSelect render element set to \"Include unassigned lights\" "
                         u"mode\n\nThis option is already used by element " +
                             String(other->ElementName()).quoted() + u".",
                         Wx::ICON_ERROR);
        return;
    }
}

BOOL LightEmitterValidator::Validate(PB2Value&) {
    Tulmar::Detail::throwStopException("renderElements/RenderElements", 521);
}

BOOL LightEmitterValidator::Validate(PB2Value& value, ReferenceMaker*, ParamID, int) {
    // A null reference, or one that is no node, casts to null, which isLightEmitterNode answers
    // with false.
    return isLightEmitterNode(dynamic_cast<INode*>(value.r)) ? TRUE : FALSE;
}

// Each getter builds its instance on first use and returns the same one afterwards, so the
// pointers held by the descriptors stay valid while the plug-in is loaded.
MaskAccessor& maskAccessor() {
    static MaskAccessor accessor;
    return accessor;
}
TexmapAccessor& texmapAccessor() {
    static TexmapAccessor accessor;
    return accessor;
}
NodeSourceAccessor& nodeSourceAccessor() {
    static NodeSourceAccessor accessor;
    return accessor;
}
LightEmitterValidator& lightEmitterValidator() {
    static LightEmitterValidator validator;
    return validator;
}

} // namespace Tulmar::Vantor
