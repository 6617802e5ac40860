#pragma once

// A node's texture-baking settings.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/INode.h"

class MaxBakeElement;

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
