#include "NodeNames.h"

#include "SceneState.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace MaxStandIn::Detail {

namespace {

/// The number as a made-unique name ends in it: at least three digits.
std::wstring numbered(const int n) {
    wchar_t digits[16];
    swprintf(digits, 16, L"%03d", n);
    return digits;
}

/// Where the trailing number of `name` starts (its length when there is none).
size_t numberStart(const std::wstring& name) {
    size_t start = name.size();
    while (start > 0 && std::iswdigit(name[start - 1])) {
        --start;
    }
    return start;
}

} // namespace

bool inScene(INode* node) {
    INode* const root = sceneState().rootIfAny();
    if (!node || !root || node == root) {
        return false;
    }
    INode* top = node;
    while (INode* parent = top->GetParentNode()) {
        top = parent;
    }
    return top == root;
}

void NodeNames::renamed(INode* node, const std::wstring& former, const std::wstring& name) {
    if (former == name) {
        return;
    }
    removed(node, former);
    mNodes[name].push_back(node);
}

void NodeNames::removed(INode* node, const std::wstring& name) {
    const auto listed = mNodes.find(name);
    if (listed == mNodes.end()) {
        return;
    }
    std::vector<INode*>& nodes = listed->second;
    if (const auto at = std::find(nodes.begin(), nodes.end(), node); at != nodes.end()) {
        *at = nodes.back();
        nodes.pop_back();
    }
    if (nodes.empty()) {
        mNodes.erase(listed);
    }
    // A name that unique() can hand out frees its number for the next one of its base name.
    const size_t start = numberStart(name);
    if (start == name.size() || name.size() - start > 9) {
        return;
    }
    const int number = std::stoi(name.substr(start));
    const auto from = mFreeFrom.find(name.substr(0, start));
    if (from != mFreeFrom.end() && number < from->second && numbered(number) == name.substr(start)) {
        from->second = number;
    }
}

bool NodeNames::used(const std::wstring& name) const {
    const auto listed = mNodes.find(name);
    return listed != mNodes.end() && std::any_of(listed->second.begin(), listed->second.end(), inScene);
}

INode* NodeNames::find(const std::wstring& name) const {
    const auto listed = mNodes.find(name);
    if (listed == mNodes.end()) {
        return nullptr;
    }
    INode* found = nullptr;
    for (INode* node : listed->second) {
        if (inScene(node)) {
            if (found) {
                // Several: the scene's order decides.
                std::vector<INode*> all;
                collectNodes(sceneState().root(), all);
                const auto first = std::find_if(all.begin(), all.end(), [&name](INode* n) { return n->GetName() == name; });
                return first == all.end() ? found : *first;
            }
            found = node;
        }
    }
    return found;
}

std::wstring NodeNames::unique(const std::wstring& name) {
    if (!used(name)) {
        return name;
    }
    const std::wstring base = name.substr(0, numberStart(name));
    int& from = mFreeFrom.try_emplace(base, 1).first->second;
    for (int n = from;; ++n) {
        std::wstring candidate = base + numbered(n);
        if (!used(candidate)) {
            // Not yet taken: the caller may still give the name to nobody.
            from = n;
            return candidate;
        }
    }
}

} // namespace MaxStandIn::Detail
