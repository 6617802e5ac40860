#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/thread/MainThread.h"

#include "max.h"

namespace Tulmar::Vantor {

/// Runs `job` with `anim` on a later main-thread pump, finding it again by its animation handle so that nothing holds
/// it meanwhile: nothing runs when it is gone by then. Serves callers on any thread (the job never runs on theirs).
template <class T> void laterByHandle(T& anim, Function<void(T&)> job) {
    const AnimHandle handle = Animatable::GetHandleByAnim(&anim);
    executeInMainThread(
        [handle, job = std::move(job)] {
            if (auto* const alive = dynamic_cast<T*>(Animatable::GetAnimByHandle(handle))) {
                job(*alive);
            }
        },
        MAIN_THREAD_QUEUED);
}

} // namespace Tulmar::Vantor
