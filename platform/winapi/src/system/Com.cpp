// COM initialisation counts and the task allocator.

#include <windows.h>

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace {
// The mutex guards both the counts and the set of live task-memory blocks.
struct ComState {
    std::mutex mutex;
    WinApiStandIn_ComCounts counts;
    std::unordered_set<void*> blocks;
};

ComState& comState() {
    static ComState state;
    return state;
}

// Initialisations of this thread not yet undone. It is kept per thread because COM is initialised
// thread by thread, while the counts cover the whole process.
thread_local int threadInitializations = 0;
} // namespace

extern "C" HRESULT CoInitialize(LPVOID) {
    ComState& state = comState();
    std::lock_guard guard(state.mutex);
    ++state.counts.initializeCalls;
    // The first call on a thread gives S_OK and nested ones S_FALSE. Both raise the balance, so
    // both need a matching CoUninitialize.
    return threadInitializations++ == 0 ? S_OK : S_FALSE;
}

extern "C" void CoUninitialize() {
    ComState& state = comState();
    std::lock_guard guard(state.mutex);
    ++state.counts.uninitializeCalls;
    // An unmatched call is counted but leaves the balance at 0. A negative balance would make the
    // next CoInitialize answer S_FALSE.
    if (threadInitializations == 0) {
        ++state.counts.unbalancedUninitializeCalls;
        return;
    }
    --threadInitializations;
}

extern "C" LPVOID CoTaskMemAlloc(const SIZE_T cb) {
    // malloc(0) may return null, which callers would take for lack of memory, so at least one byte
    // is requested.
    void* block = std::malloc(cb > 0 ? cb : 1);
    if (block == nullptr) {
        return nullptr;
    }
    ComState& state = comState();
    std::lock_guard guard(state.mutex);
    state.blocks.insert(block);
    return block;
}

extern "C" void CoTaskMemFree(const LPVOID pv) {
    if (pv == nullptr) {
        return;
    }
    {
        ComState& state = comState();
        std::lock_guard guard(state.mutex);
        // Freeing a pointer of another allocator would corrupt its heap: such a pointer is left alone.
        if (state.blocks.erase(pv) == 0) {
            return;
        }
    }
    // The address must leave the set before it is freed. In the other order, another thread could
    // be given the same address and have its new entry erased.
    std::free(pv);
}

WinApiStandIn_ComCounts WinApiStandIn_GetComCounts() {
    ComState& state = comState();
    std::lock_guard guard(state.mutex);
    WinApiStandIn_ComCounts counts = state.counts;
    // Derived from the set on each call, so it counts outstanding blocks even after the counts
    // were reset.
    counts.liveTaskMemoryBlocks = int(state.blocks.size());
    return counts;
}

void WinApiStandIn_ResetComCounts() {
    ComState& state = comState();
    std::lock_guard guard(state.mutex);
    // The block set is kept on purpose: without its entry, CoTaskMemFree would ignore a block that
    // is still in use.
    state.counts = {};
}
