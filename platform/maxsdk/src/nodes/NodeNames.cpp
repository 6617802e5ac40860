/*
 * Keeps a hash index of named nodes and answers from it whether a name is taken in the scene,
 * which node has it and which numbered name is free. renamed() and removed() keep the index in
 * step with the nodes, while the queries pass what forEachNamed() finds through inScene(). They
 * also share a lowest number to try per base name: unique() moves it up past used numbers and
 * removed() moves it back down.
 */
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
    // 7 becomes 007, while 1234 keeps its four digits.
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
    // Climbs to the topmost ancestor, so the cost grows with the node's depth; a detached node
    // ends at a top other than the root.
    INode* top = node;
    while (INode* parent = top->GetParentNode()) {
        top = parent;
    }
    return top == root;
}

template <typename Visit> void NodeNames::forEachNamed(const std::wstring& name, Visit&& visit) const {
    const std::size_t hash = std::hash<std::wstring>{}(name);
    mNodes.find(hash, [&](const Named& named) {
        if (named.hash == hash && named.node->mName.str() == name) {
            visit(named.node);
        }
        // False keeps the search going, so that further nodes of the same name are visited too.
        return false;
    });
}

void NodeNames::renamed(INode* node, const std::wstring& former, const std::wstring& name) {
    if (former == name) {
        return;
    }
    // The old entry sits under the hash of `former` and must go first, or the node would be listed
    // twice. A node not listed yet passes through here unharmed.
    removed(node, former);
    mNodes.insert(Named{std::hash<std::wstring>{}(name), node});
}

void NodeNames::removed(INode* node, const std::wstring& name) {
    const std::size_t hash = std::hash<std::wstring>{}(name);
    Named* const listed = mNodes.find(hash, [node](const Named& named) { return named.node == node; });
    if (!listed) {
        return;
    }
    mNodes.erase(*listed);
    // A name that unique() can hand out frees its number for the next one of its base name.
    const size_t start = numberStart(name);
    // Nine digits always fit an int; std::stoi would throw on a number such as 99999999999.
    if (start == name.size() || name.size() - start > 9) {
        return;
    }
    const int number = std::stoi(name.substr(start));
    const auto from = mFreeFrom.find(name.substr(0, start));
    // With Box at 5, removing Box002 lowers it to 2. Removing Box2 changes nothing, because
    // unique() would write that number as 002.
    if (from != mFreeFrom.end() && number < from->second && numbered(number) == name.substr(start)) {
        from->second = number;
    }
}

bool NodeNames::used(const std::wstring& name) const {
    bool inUse = false;
    forEachNamed(name, [&inUse](INode* node) { inUse = inUse || inScene(node); });
    return inUse;
}

INode* NodeNames::find(const std::wstring& name) const {
    INode* found = nullptr;
    bool several = false;
    forEachNamed(name, [&](INode* node) {
        if (inScene(node)) {
            several = several || found != nullptr;
            found = node;
        }
    });
    if (several) {
        // The scene's order decides.
        std::vector<INode*> all;
        collectNodes(sceneState().root(), all);
        const auto first = std::find_if(all.begin(), all.end(), [&name](INode* n) { return n->GetName() == name; });
        return first == all.end() ? found : *first;
    }
    return found;
}

std::wstring NodeNames::unique(const std::wstring& name) {
    if (!used(name)) {
        return name;
    }
    const std::wstring base = name.substr(0, numberStart(name));
    // With Box001 and Box002 in use, asking for Box002 yields Box003 and leaves Box at 3, where
    // the next search starts.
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
