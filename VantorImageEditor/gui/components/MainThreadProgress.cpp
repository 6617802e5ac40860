#include "gui/components/MainThreadProgress.h"

#include "tulmar/thread/MainThread.h"

namespace Tulmar::Vantor::Wx {

Function<void(f32)> progressInMainThread(Function<void(f32)> reaction) {
    return [reaction = std::move(reaction)](const f32 fraction) {
        // Always queued, also on the main thread, so a call from there cannot overtake the calls queued before it.
        executeInMainThread([reaction, fraction] { reaction(fraction); }, MAIN_THREAD_QUEUED);
    };
}

} // namespace Tulmar::Vantor::Wx
