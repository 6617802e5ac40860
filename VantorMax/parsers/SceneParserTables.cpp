/*
 * Finds which nodes another node's transform depends on, and which nodes have to be converted
 * serially. Both answers come from comparing class ids with the constants below, so supporting
 * another plug-in class means adding its id here. The dependency search walks the controller tree
 * and gathers nodes in a set owned by the caller. The serial test looks at the base object, the
 * modifier stack and the render mode.
 */
#include "VantorMax/parsers/SceneParserTables.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ControlConstraints.h"

#include <algorithm>
#include <array>

namespace Tulmar::Vantor {

namespace {

// Kept out of the list below because it matters only in interactive renders. The dispatch table
// lists the same id as a FLUID object.
const Class_ID FLUID_SIMULATOR_CLASS_ID(0x2ccd1923, 0x342e7058);

// Classes whose conversion evaluates more of the 3ds Max scene than one node's world state.
const std::array SERIAL_BASE_OBJECTS{
    Class_ID(0x50320c9a, 0x00000000), Class_ID(0x74f93b02, 0x1eb34300), Class_ID(0x39712def, 0x10a72959),
    Class_ID(0x7971de21, 0x8d2b8d2e), Class_ID(0x423045e5, 0x294c5879), Class_ID(0x7c3a3c80, 0x09cf576f),
    Class_ID(0xa81b220e, 0x7964d0a3), Class_ID(0x6cb0b38d, 0x575b97a9), Class_ID(0x92aab38c, 0x00000000),
    Class_ID(0x48a3d5f0, 0x56f871ca), Class_ID(0x79fe41c2, 0x1d7b4fb1), Class_ID(0x3063b8ce, 0x6a37e642),
    Class_ID(0x4d37329b, 0x54e32f22), Class_ID(0x560dea7e, 0x16c414c4), Class_ID(0x39ee4251, 0x1e83390e),
    Class_ID(0x31cea620, 0x2257f993), Class_ID(0x44d601f8, 0x0f43253d), Class_ID(0x000f3ddd, 0x00007f9e)};

// One match in the node's modifier stack is enough, whatever its base object is.
const std::array SERIAL_MODIFIERS{
    Class_ID(0x00053446, 0x00007145), Class_ID(0x2d11a7aa, 0x0cb37418), Class_ID(0x000110b4, 0x00007f9e),
    Class_ID(0x10e36629, 0x0e54570e), Class_ID(0x0095c723, 0x00015666), Class_ID(0x17bb6854, 0xa5cba2a3),
    Class_ID(0x5191aade, 0x4ae372e8), Class_ID(0x3f0d7d07, 0x55b2fefd), Class_ID(0x1a0d2543, 0x2fafc8b6),
    Class_ID(0x5f41e553, 0x5469622b), Class_ID(0x5f41e553, 0x5469622d), Class_ID(0x744f06b7, 0x05f22a61),
    Class_ID(0x08d69a9a, 0x1c3bcf66), Class_ID(0x270f1fe3, 0x03b14999)};

const Class_ID HELD_IN_REFERENCE_2(0xe8334011, 0xaeb330c8);
const Class_ID HELD_IN_REFERENCE_0(0x00002021, 0x00000000);

// Ignores a null target and one that is not a node, as the dynamic_cast gives null for both. The
// set absorbs nodes that are reached twice.
void addNode(ReferenceTarget* target, std::set<INode*>& targets) {
    if (INode* const node = dynamic_cast<INode*>(target)) {
        targets.insert(node);
    }
}

// Accepts null, so callers can pass sub-controllers without checking them. The targets' own
// controllers are not followed: only direct dependencies are gathered.
void walkController(Control* control, std::set<INode*>& targets) {
    if (control == nullptr) {
        return;
    }
    // A constraint may sit inside a list, for example a path constraint as the second entry of a
    // position list, so each entry is walked in turn.
    if (auto* const list = static_cast<IListControl*>(control->GetInterface(LIST_CONTROLLER_INTERFACE))) {
        for (int i = 0; i < list->GetListCount(); ++i) {
            walkController(list->GetSubCtrl(i), targets);
        }
    }
    const Class_ID id = control->ClassID();
    // The count is checked before the access: reference 2 exists only when there are at least
    // three.
    if (id == HELD_IN_REFERENCE_2 && control->NumRefs() > 2) {
        addNode(control->GetReference(2), targets);
    } else if (id == HELD_IN_REFERENCE_0 && control->NumRefs() > 0) {
        addNode(control->GetReference(0), targets);
    } else if (id == LINKCTRL_CLASSID) {
        // The static casts in this and the following branches rely on the class id comparison just
        // before them.
        auto* const link = static_cast<ILinkCtrl*>(control);
        for (int i = 0; i < link->GetNumTargets(); ++i) {
            addNode(link->GetNode(i), targets);
        }
    } else if (id == PATH_CONSTRAINT_CLASS_ID) {
        auto* const path = static_cast<IPathPosition*>(control);
        for (int i = 0; i < path->GetNumTargets(); ++i) {
            addNode(path->GetNode(i), targets);
        }
    } else if (id == ATTACH_CONTROL_CLASS_ID) {
        addNode(static_cast<IAttachCtrl*>(control)->GetObject(), targets);
    }
}

bool hasSerialModifier(INode* node) {
    return !findModifiersWhere(node, [](const Class_ID& id) {
                return std::find(SERIAL_MODIFIERS.begin(), SERIAL_MODIFIERS.end(), id) != SERIAL_MODIFIERS.end();
            }).empty();
}

} // namespace

// Adds to the set without clearing it, so the targets of several nodes can be gathered in one.
void collectConstraintTargets(INode* node, std::set<INode*>& targets) {
    Control* const top = node->GetTMController();
    if (top == nullptr) {
        return;
    }
    // The top controller is walked as well as its parts, because a link constraint controls the
    // whole transform and would not be found under position, rotation or scale.
    walkController(top, targets);
    walkController(top->GetPositionController(), targets);
    walkController(top->GetRotationController(), targets);
    walkController(top->GetScaleController(), targets);
}

// Returns false when no base object is found, before the modifiers are looked at.
bool convertsSerially(INode* node, const TimeValue t, const bool interactive) {
    ::Object* const base = findBaseObject(node, t);
    if (base == nullptr) {
        return false;
    }
    const Class_ID id = base->ClassID();
    // The comparison with the list comes first, so the modifier stack is searched only for classes
    // that are not in it.
    return std::find(SERIAL_BASE_OBJECTS.begin(), SERIAL_BASE_OBJECTS.end(), id) != SERIAL_BASE_OBJECTS.end() ||
           hasSerialModifier(node) || base->SuperClassID() == LIGHT_CLASS_ID ||
           (interactive && id == FLUID_SIMULATOR_CLASS_ID);
}

} // namespace Tulmar::Vantor
