#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Optional.h"
#include "tulmar/io/FileStreams.h"

#include <memory>
#include <string>

namespace Tulmar::Io {

/// Reads a UTF-8 text file (a leading byte-order mark is skipped; invalid bytes become U+FFFD).
/// Opening throws Tulmar::Exception when the file cannot be opened.
class TextInputStream : public Noncopyable {
public:
    explicit TextInputStream(const Path& path);

    /// The rest of the file.
    String readAll();
    /// The next line without its "\n" or "\r\n"; empty at the end of the file.
    Optional<String> readLine();

private:
    /// Fills mBuffer from the file; false at the end.
    bool fill();

    FileInputStream mFile;
    std::string mBuffer;
    size_t mOffset = 0;
    bool mStarted = false;
};

/// Writes a UTF-8 text file. A stream that failed to open stays closed and ignores writes, so logs can be
/// written without checks at every line.
class TextOutputStream : public Noncopyable {
public:
    TextOutputStream() = default;
    /// Opens `path`, appending to its content or replacing it.
    Expected<void> open(const Path& path, bool append);
    bool isOpen() const { return mFile != nullptr; }
    /// Writes the text (lone surrogates as U+FFFD); throws Tulmar::Exception when the system refuses the bytes.
    void write(const String& text);
    TextOutputStream& operator<<(const String& text) {
        write(text);
        return *this;
    }
    /// Hands what was written to the system, so other readers see it.
    void flush();
    /// Flushes and closes; throws when the data could not be written.
    void close();

private:
    std::unique_ptr<FileOutputStream> mFile;
};

} // namespace Tulmar::Io
