// One handle table for every kind of kernel object, with the functions that act on any handle.

#include "KernelObjects.h"

#include <windows.h>

#include <map>
#include <mutex>

using namespace Tulmar::WinApi::Detail;

namespace {
// Maps handle values to shared objects. Values are not reused, because the counter only moves
// forward, so a stale handle fails the lookup instead of reaching a newer object.
struct HandleTable {
    std::mutex mutex;
    std::map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
    // Multiples of four, as on Windows, and far from the pseudo handles near -1.
    ULONG_PTR next = 0x1000;
};

HandleTable& handleTable() {
    static HandleTable table;
    return table;
}
} // namespace

namespace Tulmar::WinApi::Detail {

// The answer for kinds of object that cannot be waited on; a kind that can be waited on overrides
// it.
DWORD KernelObject::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

// The table becomes a co-owner of the object. The first handle is 0x1000, the next 0x1004.
HANDLE openHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = handleTable();
    std::lock_guard guard(table.mutex);
    const ULONG_PTR id = table.next;
    table.next += 4;
    table.objects[id] = std::move(object);
    return reinterpret_cast<HANDLE>(id);
}

// Returns a shared pointer, so the object outlives a CloseHandle that another thread makes in the
// meantime.
std::shared_ptr<KernelObject> findObject(const HANDLE handle) {
    HandleTable& table = handleTable();
    std::lock_guard guard(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

void closeAllHandles() {
    // Declared before the guard and so destroyed after it: the objects' destructors run once the
    // mutex is released. The counter is not reset, so old handle values stay invalid.
    std::map<ULONG_PTR, std::shared_ptr<KernelObject>> closed;
    HandleTable& table = handleTable();
    std::lock_guard guard(table.mutex);
    closed.swap(table.objects);
}

HANDLE currentProcessHandle() {
    return reinterpret_cast<HANDLE>(LONG_PTR(-1));
}

} // namespace Tulmar::WinApi::Detail

extern "C" HANDLE GetCurrentProcess() {
    return currentProcessHandle();
}

extern "C" BOOL CloseHandle(const HANDLE hObject) {
    // The pseudo handle has no table entry, so it is answered before the lookup, which would
    // reject it. Closing it changes nothing.
    if (hObject == currentProcessHandle()) {
        return TRUE;
    }
    // Takes over the table's reference, so that a destructor which uses the handle table does not
    // lock the mutex a second time on this thread.
    std::shared_ptr<KernelObject> closed;
    {
        HandleTable& table = handleTable();
        std::lock_guard guard(table.mutex);
        const auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(hObject));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        closed = std::move(found->second);
        table.objects.erase(found);
    }
    // The object may be destroyed here, outside the lock.
    return TRUE;
}

extern "C" DWORD WaitForSingleObject(const HANDLE hHandle, const DWORD dwMilliseconds) {
    const std::shared_ptr<KernelObject> object = findObject(hHandle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // The table lock is no longer held here, so other threads can open and close handles during a
    // long wait. The local reference keeps the object alive even if its handle is closed
    // meanwhile.
    return object->wait(dwMilliseconds);
}

size_t WinApiStandIn_OpenHandleCount() {
    HandleTable& table = handleTable();
    std::lock_guard guard(table.mutex);
    // Counts handles, not objects: an object opened twice counts twice.
    return table.objects.size();
}
