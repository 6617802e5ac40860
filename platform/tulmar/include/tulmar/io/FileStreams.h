#pragma once

#include "tulmar/io/BinaryStream.h"
#include "tulmar/io/Path.h"

#include <cstdio>

namespace Tulmar::Io {

/// Reads a file. Opening throws Tulmar::Exception when the file cannot be opened.
class FileInputStream : public BinaryInputStream, public Noncopyable {
public:
    explicit FileInputStream(const Path& path);
    ~FileInputStream() override;

    i64 read(void* buffer, i64 byteCount) override;
    /// Reads exactly `byteCount` bytes; throws Tulmar::Exception when the file ends first (readers of binary
    /// formats rely on this to refuse truncated files).
    void readExact(void* buffer, i64 byteCount);

    i64 position() const;
    /// Moves to `position` bytes from the start; throws on failure or a negative position.
    void seek(i64 position);
    /// True when no byte is left to read.
    bool atEnd() const;
    i64 size() const { return mSize; }
    const Path& path() const { return mPath; }

private:
    Path mPath;
    std::FILE* mFile = nullptr;
    i64 mSize = 0;
};

/// Writes a file. Opening throws Tulmar::Exception when the file cannot be opened.
class FileOutputStream : public BinaryOutputStream, public Noncopyable {
public:
    enum Flags : i32 {
        /// Keep the content and write at its end (the file is created when missing).
        APPEND = 1,
        /// Create the file, or empty an existing one.
        CREATE_TRUNCATE = 2,
    };

    FileOutputStream(const Path& path, i32 flags);
    /// Closes the file; an error at that point is lost, so writers that must know call `close` first.
    ~FileOutputStream() override;

    void write(const void* buffer, i64 byteCount) override;
    i64 position() const;
    void seek(i64 position);
    /// Hands the buffered bytes to the system; throws on failure.
    void flush();
    /// Flushes and closes; throws when the data could not be written. Later writes throw.
    void close();
    const Path& path() const { return mPath; }

private:
    void fail(const char16_t* what) const;

    Path mPath;
    std::FILE* mFile = nullptr;
};

} // namespace Tulmar::Io
