/*
 * Walks the scene's nodes and looks through what hangs on a node: its base object, modifiers, mesh
 * and parameter blocks. The search for a base object's instances combines the tree walk with the
 * same stack descent that serves a single node. Null nodes and objects are answered with an empty
 * or null result, so callers can chain these functions without checking first. The functions keep
 * no state between calls; where no time is passed in, the interface's current time is used.
 */
#include "VantorMaxShared/SceneHelpers.h"

namespace Tulmar::Vantor {

bool enumerateNodeTree(INode* node, const NodeWalkCallback& callback, const i32 flags) {
    if (!node) {
        return true;
    }
    if (!callback(node, flags)) {
        return false;
    }
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        // A false answer passes up through every level of the recursion, so siblings and XRef
        // trees still to come are skipped too.
        if (!enumerateNodeTree(node->GetChildNode(i), callback, flags)) {
            return false;
        }
    }
    // Only a root node holds XRef trees. The flags go down unchanged, so XRef scenes nested in
    // other XRef scenes are walked as well.
    if ((flags & WALK_XREF_SCENES) && node->IsRootNode()) {
        for (int i = 0; i < node->GetXRefFileCount(); ++i) {
            if (!enumerateNodeTree(node->GetXRefTree(i), callback, flags)) {
                return false;
            }
        }
    }
    return true;
}

Stack<INode*> nodesOfBaseObject(Object* object) {
    Stack<INode*> nodes;
    if (!object) {
        return nodes;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            if (findBaseObject(node, t) == object) {
                nodes.push(node);
            }
            // Returning true even after a match keeps the walk going, since several nodes may
            // share the object.
            return true;
        },
        WALK_XREF_SCENES);
    return nodes;
}

Stack<INode*> getSelectedSceneNodes() {
    Interface* ip = GetCOREInterface();
    Stack<INode*> nodes;
    for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
        nodes.push(ip->GetSelNode(i));
    }
    return nodes;
}

INode* realNode(INode* node) {
    if (auto* wrapper = dynamic_cast<INodeTransformed*>(node)) {
        return wrapper->node;
    }
    return node;
}

void copyNodeProperties(INode* source, INode* target, const i32 flags) {
    if (!source || !target) {
        return;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    if (flags & COPY_NODE_NAME) {
        target->SetName(source->GetName());
    }
    if (flags & COPY_NODE_MATERIAL) {
        target->SetMtl(source->GetMtl());
    }
    if (flags & COPY_NODE_WIRE_COLOR) {
        target->SetWireColor(source->GetWireColor());
    }
    if (flags & COPY_NODE_RENDER_FLAGS) {
        target->SetRenderable(source->Renderable());
        target->SetCastShadows(source->CastShadows());
        target->SetRcvShadows(source->RcvShadows());
        target->SetPrimaryVisibility(source->GetPrimaryVisibility());
        target->SetSecondaryVisibility(source->GetSecondaryVisibility());
        // Only the value at the current time is carried over, not an animation of the visibility.
        target->SetVisibility(t, source->GetVisibility(t));
    }
    if (flags & COPY_NODE_TRANSFORM) {
        Matrix3 tm = source->GetNodeTM(t);
        target->SetNodeTM(t, tm);
        // The object offset lies between the object and the node transform, so the geometry lands
        // in the same place only when both are copied.
        target->SetObjOffsetPos(source->GetObjOffsetPos());
        target->SetObjOffsetRot(source->GetObjOffsetRot());
        target->SetObjOffsetScale(source->GetObjOffsetScale());
    }
}

Object* findBaseObject(INode* node, const TimeValue t) {
    if (!node) {
        return nullptr;
    }
    Object* object = node->GetObjectRef();
    if (object && object->ClassID() == XREFOBJ_CLASS_ID) {
        object = node->EvalWorldState(t).obj;
    }
    while (object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = dynamic_cast<IDerivedObject*>(object);
        Object* below = derived ? derived->GetObjRef() : nullptr;
        // When nothing can be reached below, the derived object itself is returned, not null.
        if (!below) {
            break;
        }
        object = below;
    }
    return object;
}

Stack<Modifier*> findModifiers(INode* node, const Class_ID& id) {
    // Capturing the id by reference is enough because the predicate is used only during this call.
    return findModifiersWhere(node, [&id](const Class_ID& modifier) { return modifier == id; });
}

SharedPtr<TriObject> evalNodeTriMesh(INode* node, const TimeValue t) {
    if (!node) {
        return {};
    }
    Object* evaluated = node->EvalWorldState(t).obj;
    if (!evaluated) {
        return {};
    }
    const auto deleteTri = [](TriObject* made) { made->DeleteThis(); };
    // The light is tried only when the object refuses conversion; any other object that refuses
    // gives an empty handle.
    if (!evaluated->CanConvertToType(triObjectClassID)) {
        auto* light =
            evaluated->ClassID() == VANTOR_LIGHT_CLASS_ID ? dynamic_cast<LightEmitterShape*>(evaluated) : nullptr;
        if (!light) {
            return {};
        }
        SharedPtr<TriObject> shape(CreateNewTriObject(), deleteTri);
        shape->mesh = light->emitterShapeMesh(t);
        return shape;
    }
    auto* tri = dynamic_cast<TriObject*>(evaluated->ConvertToType(t, triObjectClassID));
    if (!tri) {
        return {};
    }
    // ConvertToType hands back the same object when no conversion is needed. That object belongs
    // to the node's pipeline, hence the deleter that does nothing; the handle does not keep it
    // alive, so use it before the node is evaluated again.
    if (tri == evaluated) {
        return SharedPtr<TriObject>(tri, [](TriObject*) {});
    }
    return SharedPtr<TriObject>(tri, deleteTri);
}

IParamBlock2* nthParamBlock(Animatable* object, const i32 n) {
    if (!object || n < 0) {
        return nullptr;
    }
    if (object->ClassID() != Class_ID(0xffffffff, 0)) {
        return object->GetParamBlock(n);
    }
    auto* maker = dynamic_cast<ReferenceMaker*>(object);
    if (!maker) {
        return nullptr;
    }
    i32 seen = 0;
    for (int i = 0; i < maker->NumRefs(); ++i) {
        if (auto* block = dynamic_cast<IParamBlock2*>(maker->GetReference(i))) {
            // Counts parameter blocks only, not reference slots: with references controller, block
            // A, block B and n = 1, A raises seen to 1 and B is returned from slot 2.
            if (seen++ == n) {
                return block;
            }
        }
    }
    return nullptr;
}

} // namespace Tulmar::Vantor
