/*
 * Holds the latest records in a bounded list behind a mutex and writes them out as text on
 * request.
 */
#include "metrics/PreviewBackend.h"

#include "tulmar/io/Files.h"

#include <algorithm>

namespace Tulmar::Telemetry {

// A capacity of 0 or less becomes 1, so `send` never removes from an empty list.
PreviewBackend::PreviewBackend(i32 capacity)
    : mCapacity(std::max(capacity, 1)) {}

void PreviewBackend::send(const Record& record) {
    std::lock_guard lock(mMutex);
    if (mRecords.size() == mCapacity) {
        mRecords.removeAt(0);
    }
    mRecords.push(record);
}

Stack<Record> PreviewBackend::getRecords() const {
    std::lock_guard lock(mMutex);
    return mRecords;
}

Expected<void> PreviewBackend::writeToFile(const Io::Path& path) const {
    std::string bytes;
    {
        // Held only while the text is built, so `send` does not wait for the disk.
        std::lock_guard lock(mMutex);
        if (mWriteFailure) {
            return Unexpected(*mWriteFailure);
        }
        for (const Record& record : mRecords) {
            bytes += record.toText().asUtf8() + "\n";
        }
    }
    return Io::rewriteWholeFile(path, bytes);
}

void PreviewBackend::setWriteFailure(Optional<String> reason) {
    std::lock_guard lock(mMutex);
    mWriteFailure = std::move(reason);
}

} // namespace Tulmar::Telemetry
