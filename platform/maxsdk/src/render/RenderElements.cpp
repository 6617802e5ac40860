/*
 * Manages the render elements of the scene, lets bake elements find parameters by name, and makes
 * unique node names. The element manager owns what is added to it: removing an element or
 * destroying the manager deletes it through DeleteThis. A NameMaker can start with the names of
 * the scene's nodes, and it records each name it gives out so that the next request avoids it.
 */
#include "maxsdk/RenderElements.h"

#include "maxsdk/ParamTypes.h"

#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

// Parameters are numbered from 1, which leaves 0 to mean that no name matched.
int MaxBakeElement::FindParamByName(const MCHAR* name) {
    if (!name) {
        return 0;
    }
    for (int i = 1; i <= GetNParams(); ++i) {
        const MCHAR* paramName = GetParamName(i);
        if (paramName && std::wcscmp(paramName, name) == 0) {
            return i;
        }
    }
    return 0;
}

void MaxRenderElement::SetPBBitmap(PBBitmap*& bitmap) const {
    // The element keeps its own copy of the PBBitmap, so later changes to the caller's object do
    // not reach it; null clears it.
    const_cast<MaxRenderElement*>(this)->mPbBitmap = bitmap ? std::make_shared<PBBitmap>(*bitmap) : nullptr;
}

IRenderElementMgr::~IRenderElementMgr() {
    RemoveAllRenderElements();
}

BOOL IRenderElementMgr::AddRenderElement(IRenderElement* element) {
    // A duplicate is refused because the element would otherwise be deleted twice.
    if (!element || std::find(mElements.begin(), mElements.end(), element) != mElements.end()) {
        return FALSE;
    }
    mElements.push_back(element);
    return TRUE;
}

BOOL IRenderElementMgr::RemoveRenderElement(IRenderElement* element) {
    const auto at = std::find(mElements.begin(), mElements.end(), element);
    if (at == mElements.end()) {
        return FALSE;
    }
    mElements.erase(at);
    element->DeleteThis();
    return TRUE;
}

void IRenderElementMgr::RemoveAllRenderElements() {
    std::vector<IRenderElement*> elements;
    // The list is emptied before any deletion, so code run by DeleteThis does not find elements
    // that are already gone.
    elements.swap(mElements);
    for (IRenderElement* element : elements) {
        element->DeleteThis();
    }
}

IRenderElement* IRenderElementMgr::GetRenderElement(const int i) {
    return i >= 0 && i < NumRenderElements() ? mElements[size_t(i)] : nullptr;
}

IRenderElementMgr* GetCurRenderElementMgr() {
    // Never destroyed: its elements may come from plug-ins unloaded before the process ends, so the
    // host empties it while they are still loaded.
    static IRenderElementMgr* const manager = new IRenderElementMgr();
    return manager;
}

void NameMaker::MakeUniqueName(MSTR& name) {
    if (!NameExists(name)) {
        AddName(name);
        return;
    }
    // Trailing digits are dropped before counting: if "Box012" is taken, the base is "Box" and the
    // candidates are "Box001", "Box002" and so on.
    std::wstring base = name.str();
    while (!base.empty() && std::iswdigit(wint_t(base.back()))) {
        base.pop_back();
    }
    for (int n = 1;; ++n) {
        wchar_t digits[16];
        // Three digits is a minimum width, so 999 is followed by 1000.
        swprintf(digits, 16, L"%03d", n);
        const MSTR candidate(base + digits);
        if (!NameExists(candidate)) {
            name = candidate;
            AddName(name);
            return;
        }
    }
}

namespace {

void addNodeNames(INode* node, NameMaker& names) {
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        names.AddName(MSTR(child->GetName()));
        addNodeNames(child, names);
    }
}

} // namespace

// The caller owns the returned object. The name of the root node is not collected, only those of
// the nodes below it.
NameMaker* NewNameMaker(const BOOL initFromScene) {
    auto* names = new NameMaker();
    if (initFromScene) {
        addNodeNames(GetCOREInterface()->GetRootNode(), *names);
    }
    return names;
}
