/*
 * Asks an object for its thread-safety interface and passes on the answer; without the interface
 * it counts as unmarked.
 */
#include "maxsdk/ThreadSafetyMarks.h"

#include "maxsdk/MtlBase.h"

namespace MaxStandIn {

bool markedThreadSafe(MtlBase& object, const int kind) {
    auto* const marks = dynamic_cast<MaxSDK::TexmapThreadSafe*>(object.GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
    return marks != nullptr && marks->IsThreadSafe(kind);
}

} // namespace MaxStandIn
