/*
 * Prepares a map on first use, with a second check under the lock so waiting threads do not repeat
 * it.
 */
#include "vantor/scene/IMap.h"

namespace Tulmar {

void IMap::ensurePrepared() const {
    if (isPrepared()) {
        return;
    }
    LockGuard<SimpleLock> guard(mPrepareLock);
    if (!isPrepared()) {
        prepareForRendering();
        mPrepared.store(true, std::memory_order_release);
    }
}

} // namespace Tulmar
