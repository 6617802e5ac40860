#include "maxsdk/ExclList.h"

#include "maxsdk/INode.h"

#include <algorithm>
#include <optional>

INode* ExclList::operator[](const int i) const {
    if (i < 0 || i >= Count()) {
        return nullptr;
    }
    return dynamic_cast<INode*>(Animatable::GetAnimByHandle(mNodes[size_t(i)]));
}

int ExclList::AddNode(INode* node) {
    if (!node) {
        return -1;
    }
    const int at = FindNode(node);
    if (at >= 0) {
        return at;
    }
    mNodes.push_back(Animatable::GetHandleByAnim(node));
    return Count() - 1;
}

int ExclList::FindNode(INode* node) const {
    if (!node) {
        return -1;
    }
    const auto found = std::find(mNodes.begin(), mNodes.end(), Animatable::GetHandleByAnim(node));
    return found != mNodes.end() ? int(found - mNodes.begin()) : -1;
}

void ExclList::RemoveNode(const int i) {
    if (i >= 0 && i < Count()) {
        mNodes.erase(mNodes.begin() + i);
    }
}

void ExclList::SetFlag(const ULONG flag, const BOOL on) {
    mFlags = on ? mFlags | flag : mFlags & ~flag;
}

namespace MaxStandIn {
namespace {

struct DialogScript {
    bool ok;
    std::vector<INode*> nodes;
    bool include;
};

std::optional<DialogScript>& script() {
    static std::optional<DialogScript> next;
    return next;
}

int& shown() {
    static int count = 0;
    return count;
}

} // namespace

BOOL doExclusionListDialog(ExclList* list, BOOL) {
    ++shown();
    std::optional<DialogScript> answer = std::move(script());
    script().reset();
    if (!list || !answer || !answer->ok) {
        return FALSE;
    }
    list->RemoveAll();
    for (INode* node : answer->nodes) {
        list->AddNode(node);
    }
    list->SetInclude(answer->include);
    return TRUE;
}

void scriptExclusionDialog(const bool ok, const std::vector<INode*>& nodes, const bool include) {
    script() = DialogScript{ok, nodes, include};
}

int exclusionDialogCount() {
    return shown();
}

} // namespace MaxStandIn
