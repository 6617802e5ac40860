#include "maxsdk/ExclList.h"

#include "maxsdk/INode.h"

#include "LoadedNodes.h"
#include "NodeChunks.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

constexpr USHORT FLAGS_CHUNK = 0x4620;
constexpr USHORT NODES_CHUNK = 0x4630;

std::map<ULONG, AnimHandle>& loadedHandles() {
    static std::map<ULONG, AnimHandle> handles;
    return handles;
}

/// Forgets the load's nodes when it is deleted, whether it ran or the load was abandoned.
class ForgetLoadedNodes : public PostLoadCallback {
public:
    ~ForgetLoadedNodes() override { loadedHandles().clear(); }
    void proc(ILoad*) override {}
};

} // namespace

namespace MaxStandIn::Detail {

void noteLoadedNode(ILoad* iload, const ULONG savedHandle, INode* node) {
    if (!iload || !node) {
        return;
    }
    if (loadedHandles().empty()) {
        // Runs after every other callback, which may still look nodes up.
        iload->RegisterPostLoadCallback(new ForgetLoadedNodes, INT_MAX);
    }
    loadedHandles()[savedHandle] = Animatable::GetHandleByAnim(node);
}

INode* loadedNode(const ULONG savedHandle) {
    const auto found = loadedHandles().find(savedHandle);
    return found == loadedHandles().end() ? nullptr : dynamic_cast<INode*>(Animatable::GetAnimByHandle(found->second));
}

} // namespace MaxStandIn::Detail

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

IOResult ExclList::Save(ISave* isave) {
    using namespace MaxStandIn::Detail;
    // Nodes deleted since they were added are left out.
    std::vector<std::uint32_t> handles;
    for (int i = 0; i < Count(); ++i) {
        if (INode* node = (*this)[i]) {
            handles.push_back(node->GetHandle());
        }
    }
    IOResult result = writeChunk(isave, FLAGS_CHUNK, std::uint32_t(mFlags));
    if (result == IO_OK) {
        result = writeVectorChunk(isave, NODES_CHUNK, handles);
    }
    return result;
}

IOResult ExclList::Load(ILoad* iload) {
    using namespace MaxStandIn::Detail;
    mNodes.clear();
    mSavedHandles.clear();
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == FLAGS_CHUNK) {
            std::uint32_t flags = 0;
            result = readValue(iload, flags);
            mFlags = flags;
        } else if (iload->CurChunkID() == NODES_CHUNK) {
            result = readVector(iload, mSavedHandles);
        }
        iload->CloseChunk();
    }
    return result;
}

void ExclList::resolveLoadedNodes() {
    for (const std::uint32_t saved : mSavedHandles) {
        AddNode(MaxStandIn::Detail::loadedNode(saved));
    }
    mSavedHandles.clear();
}
