#pragma once

#include "metrics/Backend.h"
#include "tulmar/io/Path.h"

#include <mutex>

namespace Tulmar::Telemetry {

/// Keeps the latest messages so that the user can see what usage data holds; it never sends anything.
class PreviewBackend final : public Backend {
public:
    /// Keeps at most `capacity` messages (at least one), dropping the oldest first.
    explicit PreviewBackend(i32 capacity);

    void send(const Record& record) override;
    Stack<Record> getRecords() const;

    /// Writes the kept messages, one line each, oldest first, as UTF-8.
    Expected<void> writeToFile(const Io::Path& path) const;
    /// While a reason is set, `writeToFile` fails with it and writes nothing.
    void setWriteFailure(Optional<String> reason);

private:
    mutable std::mutex mMutex;
    i32 mCapacity;
    Stack<Record> mRecords;
    Optional<String> mWriteFailure;
};

} // namespace Tulmar::Telemetry
