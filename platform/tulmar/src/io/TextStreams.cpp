#include "tulmar/io/TextStreams.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Io {

TextInputStream::TextInputStream(const Path& path)
    : mFile(path) {}

bool TextInputStream::fill() {
    mBuffer.erase(0, mOffset);
    mOffset = 0;
    char chunk[65536];
    const i64 got = mFile.read(chunk, sizeof(chunk));
    mBuffer.append(chunk, size_t(got));
    if (!mStarted && (mBuffer.size() >= 3 || got == 0)) {
        mStarted = true;
        if (mBuffer.starts_with("\xEF\xBB\xBF")) {
            mOffset = 3;
        }
    }
    return got > 0;
}

String TextInputStream::readAll() {
    while (fill()) {
    }
    const String text = String::fromUtf8(std::string_view(mBuffer).substr(mOffset));
    mBuffer.clear();
    mOffset = 0;
    return text;
}

Optional<String> TextInputStream::readLine() {
    size_t end;
    while ((end = mBuffer.find('\n', mOffset)) == std::string::npos) {
        if (!fill()) {
            if (mOffset >= mBuffer.size()) {
                return NONE;
            }
            end = mBuffer.size();
            break;
        }
    }
    std::string_view line = std::string_view(mBuffer).substr(mOffset, end - mOffset);
    mOffset = std::min(end + 1, mBuffer.size());
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return String::fromUtf8(line);
}

Expected<void> TextOutputStream::open(const Path& path, const bool append) {
    mFile.reset();
    try {
        mFile = std::make_unique<FileOutputStream>(path, append ? FileOutputStream::APPEND
                                                                : FileOutputStream::CREATE_TRUNCATE);
    } catch (const Exception& e) {
        return Unexpected(e.message());
    }
    return {};
}

void TextOutputStream::write(const String& text) {
    if (mFile) {
        const std::string bytes = text.asUtf8();
        mFile->write(bytes.data(), i64(bytes.size()));
    }
}

void TextOutputStream::flush() {
    if (mFile) {
        mFile->flush();
    }
}

void TextOutputStream::close() {
    if (mFile) {
        std::unique_ptr<FileOutputStream> file = std::move(mFile);
        file->close();
    }
}

} // namespace Tulmar::Io
