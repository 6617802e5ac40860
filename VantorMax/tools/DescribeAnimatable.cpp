/*
 * Finds the XRef scene file an object comes from. A node is asked directly; a scene object is
 * first traced to a node by a depth-first search from the scene root.
 */
#include "VantorMax/tools/DescribeAnimatable.h"

#include "VantorMax/core/PluginServices.h"

#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

namespace Tulmar::Vantor {

namespace {

/// The first node under `node` (its children and its XRef scenes, at every depth) whose base object is `object`.
INode* findNodeOfObject(INode* node, ::Object* object) {
    ::Object* const own = node->GetObjectRef();
    // Compares base objects, so modifiers on the node do not hide a match.
    if (own != nullptr && own->FindBaseObject() == object) {
        return node;
    }
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        if (INode* const found = findNodeOfObject(node->GetChildNode(i), object)) {
            return found;
        }
    }
    // XRef scene roots are reached separately from the children, and an entry may have no tree. A
    // node's own children are searched before its XRef scenes.
    for (int i = 0; i < node->GetXRefFileCount(); ++i) {
        INode* const tree = node->GetXRefTree(i);
        if (INode* const found = tree != nullptr ? findNodeOfObject(tree, object) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

String xrefSceneFileOfAnimatable(Animatable* object) {
    if (auto* const node = dynamic_cast<INode*>(object)) {
        return xrefSceneFileOfNode(node);
    }
    // Anything that is neither a node nor a scene object ends with an empty string.
    auto* const sceneObject = dynamic_cast<::Object*>(object);
    INode* const node =
        sceneObject != nullptr ? findNodeOfObject(GetCOREInterface()->GetRootNode(), sceneObject) : nullptr;
    return node != nullptr ? xrefSceneFileOfNode(node) : String();
}

String describeAnimatable(Animatable* object) {
    return xrefSceneFileOfAnimatable(object);
}

} // namespace Tulmar::Vantor
