#pragma once

// The host runs every SDK call on its main thread. Debug builds check that in the SDK's
// entry points that change the scene or tell others about changes, so that a plug-in calling
// them from a worker thread stops at once instead of racing.

namespace MaxStandIn {

/// Stops the process (debug builds only) when a thread is bound as the main thread and the caller
/// is another one. `entryPoint` names the SDK call in the message.
void requireMainThread(const char* entryPoint);

} // namespace MaxStandIn
