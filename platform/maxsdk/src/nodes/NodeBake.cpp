#include "maxsdk/INodeBake.h"

#include "maxsdk/RenderElements.h"

#include <algorithm>

int INodeBakeProperties::GetnBakeElements() const {
    return int(std::count_if(mElements.begin(), mElements.end(), [](MaxBakeElement* e) { return e; }));
}

MaxBakeElement* INodeBakeProperties::GetBakeElement(const int i) {
    int seen = 0;
    for (MaxBakeElement* element : mElements) {
        if (element && seen++ == i) {
            return element;
        }
    }
    return nullptr;
}

BOOL INodeBakeProperties::AddBakeElement(MaxBakeElement* element) {
    if (!element || std::find(mElements.begin(), mElements.end(), element) != mElements.end()) {
        return FALSE;
    }
    mElements.push_back(nullptr);
    ReplaceReference(NumRefs() - 1, element);
    return TRUE;
}

BOOL INodeBakeProperties::RemoveBakeElement(MaxBakeElement* element) {
    const auto at = std::find(mElements.begin(), mElements.end(), element);
    if (!element || at == mElements.end()) {
        return FALSE;
    }
    const auto index = at - mElements.begin();
    DeleteReference(int(index));
    mElements.erase(mElements.begin() + index);
    return TRUE;
}

void INodeBakeProperties::RemoveAllBakeElements() {
    DeleteAllRefsFromMe();
    mElements.clear();
}

RefTargetHandle INodeBakeProperties::GetReference(const int i) {
    return i >= 0 && i < NumRefs() ? mElements[size_t(i)] : nullptr;
}

void INodeBakeProperties::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < NumRefs()) {
        // Only bake elements are held here.
        mElements[size_t(i)] = static_cast<MaxBakeElement*>(target);
    }
}
