// The scene correctness check behind the renderer's "runSceneCheck": animated parameters without their animation
// controller, and the Ivy Generator plug-in. The entries go straight to the error window, not to the log files.

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/renderElements/SceneCheck.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapEval.h"

#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 MISSING_CONTROLLER = 10000;
constexpr i32 IVY_GENERATOR = 10001;
const Class_ID IVY_GENERATOR_CLASS_ID(0x56ef068b, 0xb079cd7e);

// Without a node, as for atmospheric effects, the entry gets no select action. `isError` is 1 for
// a missing controller and 0 for the Ivy Generator warning.
void report(const String& text, const i32 isError, const i32 id, INode* node) {
    LogMessage message;
    message.text = text;
    message.isError = isError;
    message.id = id;
    if (node != nullptr) {
        message.actions = makeSelectObjectAction(node, u"Select the corrupted object");
    }
    Ui::getErrorWindow().addMessage(std::move(message));
}

} // namespace

// Goes through all parameters instead of stopping at the first problem, so one pass lists
// everything wrong with the block.
bool checkParamBlock(IParamBlock2* block, const String& entityName, INode* node) {
    bool passed = true;
    for (int index = 0; index < block->NumParams(); ++index) {
        const ParamID id = block->IndextoID(index);
        const ParamDef& def = block->GetParamDef(id);
        // A table is checked entry by entry, since its entries can have separate controllers; an
        // empty table adds no checks. A plain parameter counts as one entry at index 0.
        const int entries = def.IsTable() ? block->Count(id) : 1;
        for (int tab = 0; tab < entries; ++tab) {
            const PB2Value& value = block->GetPB2Value(id, tab);
            // An entry passes if it can't be animated, if its value is constant, or if it has a
            // controller. What remains is an animated value with nothing driving it.
            if ((def.flags & P_ANIMATABLE) == 0 || value.is_constant() || block->GetController(id, tab) != nullptr) {
                continue;
            }
            report(u"Parameter '" + String(def.int_name.data()) + u"' of scene entity '" + entityName +
                       u"' is animated but missing an animator controller. This may result in crashes when the "
                       u"entity is rendered or modified.",
                   1, MISSING_CONTROLLER, node);
            passed = false;
        }
    }
    return passed;
}

bool checkParamBlocks(Animatable* animatable, const String& entityName, INode* node) {
    bool passed = true;
    for (int i = 0; i < animatable->NumParamBlocks(); ++i) {
        if (IParamBlock2* const block = animatable->GetParamBlock(i)) {
            // The check stands to the left of `&& passed` on purpose. The other way round, the
            // first failure would short-circuit the later calls and their problems would go
            // unreported. The same order is kept throughout the functions below.
            passed = checkParamBlock(block, entityName, node) && passed;
        }
    }
    return passed;
}

// Materials and maps are visited per node, so one shared by two nodes is reported twice, with each
// entry selecting its own node.
bool checkNode(INode* node) {
    const TimeValue t = GetCOREInterface()->GetTime();
    const String nodeName(node->GetName());
    bool passed = checkParamBlocks(node, nodeName, node);
    visitMtlTree(node->GetMtl(), [&](Mtl* mtl) {
        passed = checkParamBlocks(mtl, String(mtl->GetName().data()), node) && passed;
        return true;
    });
    visitMtlTreeMaps(node->GetMtl(), [&](Texmap* map) {
        passed = checkParamBlocks(map, String(map->GetName().data()), node) && passed;
        return true;
    });
    ::Object* const reference = node->GetObjectRef();
    // Modifiers, the base object and the evaluated object are looked at only if the node
    // references an object.
    if (reference != nullptr) {
        for (Modifier* modifier : collectModifiers(node)) {
            passed = checkParamBlocks(modifier, String(modifier->GetObjectName()), node) && passed;
        }
        passed = checkParamBlocks(reference, nodeName, node) && passed;
        ::Object* const base = findBaseObject(node, t);
        // Without modifiers the referenced object is itself the base object; the comparison keeps
        // its problems from being listed twice.
        if (base != nullptr && base != reference) {
            passed = checkParamBlocks(base, nodeName, node) && passed;
        }
        ::Object* const evaluated = node->EvalWorldState(t).obj;
        // Evaluation can hand back the referenced object itself, which has been checked above.
        if (evaluated != nullptr && evaluated != reference) {
            passed = checkParamBlocks(evaluated, nodeName, node) && passed;
        }
    }
    return passed;
}

// A null node passes, as does a node without a base object.
bool checkIvyGenerator(INode* node) {
    ::Object* const base = node != nullptr ? findBaseObject(node, GetCOREInterface()->GetTime()) : nullptr;
    if (base == nullptr || base->ClassID() != IVY_GENERATOR_CLASS_ID) {
        return true;
    }
    report(u"The scene contains an instance of Ivy Generator plugin, which causes restarting of IR when mouse cursor "
           u"is in the viewport.",
           0, IVY_GENERATOR, node);
    return false;
}

bool runSceneCheck() {
    Interface* const ip = GetCOREInterface();
    bool passed = true;
    for (int i = 0; i < ip->NumAtmospheric(); ++i) {
        if (Atmospheric* const effect = ip->GetAtmospheric(i)) {
            // Effects belong to no node, so their entries offer nothing to select.
            passed = checkParamBlocks(effect, String(effect->GetName().data()), nullptr) && passed;
        }
    }
    // The walk also enters XRef scenes, so a problem can be reported for a node that lives in
    // another scene file.
    enumerateNodeTree(
        ip->GetRootNode(),
        [&](INode* node, i32) {
            passed = checkNode(node) && passed;
            passed = checkIvyGenerator(node) && passed;
            return true;
        },
        WALK_XREF_SCENES);
    return passed;
}

} // namespace Tulmar::Vantor
