#include "maxsdk/Animatable.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<AnimHandle, Animatable*> anims;
    AnimHandle next = 1;
};

// Never destroyed: animatables held by other statics (undo records, plug-in singletons) may be freed
// after this translation unit's statics are gone.
HandleTable& handles() {
    static HandleTable* table = new HandleTable;
    return *table;
}

std::atomic<long> destroyed{0};

} // namespace

Animatable::Animatable() {
    HandleTable& table = handles();
    std::lock_guard guard(table.lock);
    mHandle = table.next++;
    table.anims.emplace(mHandle, this);
}

Animatable::~Animatable() {
    HandleTable& table = handles();
    {
        std::lock_guard guard(table.lock);
        table.anims.erase(mHandle);
    }
    ++destroyed;
}

AnimHandle Animatable::GetHandleByAnim(Animatable* anim) {
    return anim ? anim->mHandle : 0;
}

Animatable* Animatable::GetAnimByHandle(const AnimHandle handle) {
    HandleTable& table = handles();
    std::lock_guard guard(table.lock);
    const auto found = table.anims.find(handle);
    return found == table.anims.end() ? nullptr : found->second;
}

long Animatable::DestroyedCount() {
    return destroyed;
}

long Animatable::LiveCount() {
    HandleTable& table = handles();
    std::lock_guard guard(table.lock);
    return long(table.anims.size());
}

void Animatable::EnumAuxFiles(AssetEnumCallback&, const DWORD flags) {
    enumAuxFilesOnce(flags);
}

bool Animatable::enumAuxFilesOnce(const DWORD flags) {
    if (flags & FILE_ENUM_CHECK_AWORK1) {
        if (TestAFlag(A_WORK1)) {
            return false;
        }
        SetAFlag(A_WORK1);
    }
    return true;
}

void* Animatable::GetAProperty(const DWORD id) const {
    const auto found = mAProperties.find(id);
    return found == mAProperties.end() ? nullptr : found->second;
}
