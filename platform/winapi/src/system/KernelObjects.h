#pragma once

// The handle table of processes and tokens (not public). Objects are shared: a handle keeps its object alive, and
// so may the stand-in's own records after the handle is closed.

#include "winapi/Base.h"

#include <memory>

namespace Tulmar::WinApi::Detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    /// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for objects that cannot be waited on.
    virtual DWORD wait(DWORD milliseconds);
};

/// The new handle of the object.
HANDLE openHandle(std::shared_ptr<KernelObject> object);
/// The object behind an open handle, null for a handle that is not open or of another kind.
std::shared_ptr<KernelObject> findObject(HANDLE handle);
template <typename T> std::shared_ptr<T> findObject(const HANDLE handle) {
    return std::dynamic_pointer_cast<T>(findObject(handle));
}

/// Closes every open handle.
void closeAllHandles();

/// The pseudo handle of the calling process.
HANDLE currentProcessHandle();

} // namespace Tulmar::WinApi::Detail
