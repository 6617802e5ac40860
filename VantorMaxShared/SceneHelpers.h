#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Flag of `enumerateNodeTree`: a scene root also walks the root nodes of its XRef scenes.
inline constexpr i32 WALK_XREF_SCENES = 4;

/// Called for each node of a walk with the walk's flags; false stops the walk.
using NodeWalkCallback = Function<bool(INode*, i32)>;

/// Depth-first, pre-order walk: `callback` on `node`, then on each child's tree in child order (the
/// child count is read again after each child). With WALK_XREF_SCENES in `flags` a scene root then
/// walks the root node of each of its XRef scene trees. False as soon as a callback answers false;
/// a null node gives true.
bool enumerateNodeTree(INode* node, const NodeWalkCallback& callback, i32 flags);

/// Every node of the scene (XRef scenes included), in walk order, whose base object at the current
/// time is `object`: the nodes that instance it.
Stack<INode*> nodesOfBaseObject(::Object* object);

/// The selected nodes, in selection order.
Stack<INode*> getSelectedSceneNodes();

/// The node a transformed-node wrapper stands for; any other node itself.
INode* realNode(INode* node);

/// What `copyNodeProperties` copies.
enum NodePropertyFlags : i32 {
    COPY_NODE_NAME = 1,
    COPY_NODE_MATERIAL = 2,
    COPY_NODE_WIRE_COLOR = 4,
    /// Renderable, shadows cast and received, camera and secondary visibility, and the visibility
    /// value at the current time.
    COPY_NODE_RENDER_FLAGS = 8,
    /// The node transform at the current time and the object offset (position, rotation, scale).
    COPY_NODE_TRANSFORM = 16,
};
/// Copies the chosen settings of `source` to `target`; nothing for a null node.
void copyNodeProperties(INode* source, INode* target, i32 flags);

/// The node's base object at `t`: its object reference (for an XRef object, the object of the
/// node's world state at `t` instead) with the derived objects stepped through. Null when the node
/// has none.
::Object* findBaseObject(INode* node, TimeValue t);

/// The enabled modifiers of class `id` on the node's stack, top of the stack first. A modifier
/// whose animatable flags hold 0x200 or 0x20 (disabled, disabled in renders) is left out.
Stack<Modifier*> findModifiers(INode* node, const Class_ID& id);
/// The same for every modifier whose Class_ID `accepts` takes, in one walk of the stack. A template: it runs for
/// every node of a parse, and a type-erased predicate would cost an allocation each time.
template <typename Accepts> Stack<Modifier*> findModifiersWhere(INode* node, const Accepts& accepts) {
    constexpr DWORD disabledFlags = 0x200 | 0x20;
    Stack<Modifier*> modifiers;
    ::Object* object = node ? node->GetObjectRef() : nullptr;
    while (object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = dynamic_cast<IDerivedObject*>(object);
        if (!derived) {
            break;
        }
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            Modifier* modifier = derived->GetModifier(i);
            if (modifier && accepts(modifier->ClassID()) && !modifier->TestAFlag(disabledFlags)) {
                modifiers.push(modifier);
            }
        }
        object = derived->GetObjRef();
    }
    return modifiers;
}

/// The system's light object.
inline const Class_ID VANTOR_LIGHT_CLASS_ID(0x423045e5, 0x294c5879);

/// What `evalNodeTriMesh` reads of the system's light, which implements it: the mesh of its
/// emitter shape.
class LightEmitterShape {
public:
    virtual ~LightEmitterShape() = default;
    virtual ::Mesh emitterShapeMesh(TimeValue t) = 0;
};

/// The triangle object of the node's world state at `t`, converted when the object is not one; the
/// handle deletes a converted object when the last copy goes, and never the evaluated object
/// itself. For the system's light, a new triangle object with a copy of its emitter shape (deleted
/// with the handle). Empty for a null node, no object, or one that cannot convert.
SharedPtr<TriObject> evalNodeTriMesh(INode* node, TimeValue t);

/// The `n`-th parameter block of `object`: for a missing class's stand-in object (Class_ID
/// (0xffffffff, 0)) the n-th of its references that is a parameter block; for any other object its
/// own `GetParamBlock(n)`. Null when there is none.
IParamBlock2* nthParamBlock(Animatable* object, i32 n);

} // namespace Tulmar::Vantor
