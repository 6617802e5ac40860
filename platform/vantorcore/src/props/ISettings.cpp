/*
 * Turns the thread count setting into a number of worker threads that is at least 1.
 */
#include "vantor/props/ISettings.h"

#include "tulmar/core/System.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {
constexpr i32 THREAD_COUNT_ID = 183;
}

// With 8 processors, 0 gives 8, -2 gives 6 and -20 gives 1.
i32 resolveThreadCount(const i32 setting, const i32 processorCount) {
    const i64 count = setting > 0 ? i64(setting) : i64(processorCount) + setting;
    return i32(std::max<i64>(1, count));
}

i32 ISettings::getNumWorkerThreads() const {
    return resolveThreadCount(getProperty(THREAD_COUNT_ID).asInt(), getSystemProcessorInformation().processorCount);
}

} // namespace Tulmar::Vantor
