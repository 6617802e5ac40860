/*
 * Manages a node's bake elements, which the node holds as references, one slot per list entry from
 * firstBakeSlot on. Entries may be null, so counting and indexing pass over them.
 */
#include "maxsdk/INodeBake.h"

#include "maxsdk/RenderElements.h"

#include <algorithm>

int INodeBakeProperties::GetnBakeElements() const {
    const std::vector<MaxBakeElement*>& elements = mNode->mBakeElements;
    return int(std::count_if(elements.begin(), elements.end(), [](MaxBakeElement* e) { return e; }));
}

MaxBakeElement* INodeBakeProperties::GetBakeElement(const int i) {
    int seen = 0;
    for (MaxBakeElement* element : mNode->mBakeElements) {
        // With a null between two elements, index 1 gives the second element.
        if (element && seen++ == i) {
            return element;
        }
    }
    return nullptr;
}

BOOL INodeBakeProperties::AddBakeElement(MaxBakeElement* element) {
    std::vector<MaxBakeElement*>& elements = mNode->mBakeElements;
    if (!element || std::find(elements.begin(), elements.end(), element) != elements.end()) {
        return FALSE;
    }
    // The empty entry adds a slot to the node, and as bake slots come last, NumRefs() - 1 is the
    // new one.
    elements.push_back(nullptr);
    mNode->ReplaceReference(mNode->NumRefs() - 1, element);
    return TRUE;
}

BOOL INodeBakeProperties::RemoveBakeElement(MaxBakeElement* element) {
    std::vector<MaxBakeElement*>& elements = mNode->mBakeElements;
    const auto at = std::find(elements.begin(), elements.end(), element);
    if (!element || at == elements.end()) {
        return FALSE;
    }
    const int index = int(at - elements.begin());
    // The reference goes before the entry, as erasing first would move the next element into this
    // slot.
    mNode->DeleteReference(mNode->firstBakeSlot() + index);
    elements.erase(elements.begin() + index);
    return TRUE;
}

void INodeBakeProperties::RemoveAllBakeElements() {
    std::vector<MaxBakeElement*>& elements = mNode->mBakeElements;
    for (int i = int(elements.size()) - 1; i >= 0; --i) {
        mNode->DeleteReference(mNode->firstBakeSlot() + i);
    }
    elements.clear();
}
