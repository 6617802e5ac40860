#pragma once

// What the host keeps of the thread-safety marks materials and maps give themselves, readable by tests of either SDK
// version (the 2014 SDK has no interface to mark with, so a 2014 object is never marked).

class MtlBase;

namespace MaxStandIn {

/// Whether `object` marked its evaluations of kind `kind` safe to run on several threads at once.
bool markedThreadSafe(MtlBase& object, int kind);

} // namespace MaxStandIn
