#pragma once

// A node's texture-baking settings.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/INode.h"

class MaxBakeElement;
class Modifier;

/// The render-to-texture projection settings of a node (INode::GetInterface(NODE_BAKE_PROJ_PROPERTIES_INTERFACE)):
/// whether baking projects from another object, and the projection modifier that does it. The stand-in keeps the
/// modifier as a plain pointer for the session (not a reference of the node, not saved).
class INodeBakeProjProperties : public BaseInterface {
public:
    Interface_ID GetID() override { return NODE_BAKE_PROJ_PROPERTIES_INTERFACE; }
    BOOL GetEnabled() const { return mEnabled; }
    void SetEnabled(const BOOL on) { mEnabled = on; }
    /// Not owned; null when none is set.
    Modifier* GetProjMod() const { return mProjection; }
    void SetProjMod(Modifier* modifier) { mProjection = modifier; }

private:
    BOOL mEnabled = FALSE;
    Modifier* mProjection = nullptr;
};

/// The bake settings of one node (INode::GetInterface(NODE_BAKE_PROPERTIES_INTERFACE)). The node
/// holds the bake elements as its references and saves the settings with itself; an element that
/// is deleted elsewhere drops out of the list.
class INodeBakeProperties : public BaseInterface {
public:
    explicit INodeBakeProperties(INode* node)
        : mNode(node) {}
    Interface_ID GetID() override { return NODE_BAKE_PROPERTIES_INTERFACE; }

    BOOL GetBakeEnabled() const { return mEnabled; }
    void SetBakeEnabled(const BOOL on) { mEnabled = on; }
    int GetBakeMapChannel() const { return mChannel; }
    void SetBakeMapChannel(const int channel) { mChannel = channel; }
    int GetNDilations() const { return mDilations; }
    void SetNDilations(const int n) { mDilations = n < 0 ? 0 : n; }
    int GetnBakeElements() const;
    /// Null for an index outside the list.
    MaxBakeElement* GetBakeElement(int i);
    /// Appends `element` (once); false for null or an element already listed.
    BOOL AddBakeElement(MaxBakeElement* element);
    BOOL RemoveBakeElement(MaxBakeElement* element);
    void RemoveAllBakeElements();

private:
    friend class INode;
    INode* mNode;
    BOOL mEnabled = FALSE;
    int mChannel = 1;
    int mDilations = 2;
};
