/*
 * Builds exceptions whose message is held both as UTF-16 text and as UTF-8 bytes, and turns
 * internal errors into either a throw or an abort. The throwing path shortens the source path to a
 * bare name for the message and keeps the full path in the exception; the fatal path writes to
 * stderr and never returns.
 */
#include "tulmar/core/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Tulmar {

Exception::Exception(String message)
    : mMessage(std::move(message))
    , mUtf8(mMessage.asUtf8()) {}

Exception propertyNotFound(const String& name) {
    return Exception(String(u"Property not found: ") + name);
}

Exception propertyTypeMismatch(const String& name) {
    return Exception(String(u"Property type mismatch: ") + name);
}

Exception illegalPropertyValue(const String& name, const String& value) {
    return Exception(String(u"Illegal value ") + value.quoted() + u" of property " + name);
}

String tulmarExceptionToString(const std::exception& e) {
    // An exception of this library hands back its stored text directly; what() of another is
    // decoded as UTF-8, with replacement characters for invalid bytes.
    if (const auto* own = dynamic_cast<const Exception*>(&e)) {
        return own->message();
    }
    return String::fromUtf8(e.what());
}

namespace {
String baseName(const char* path) {
    std::string_view name(path ? path : "");
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // Cuts at the first dot, not the last: "src/core/a.b.cpp" gives "a".
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return String::fromUtf8(name);
}
} // namespace

StopException::StopException(String file, const i32 line)
    : StopException(file, line, file) {}

// The base is initialized before the members, so the message still reads `file` before it is moved
// into mFile.
StopException::StopException(String file, const i32 line, String source)
    : Exception(String(u"Internal error in ") + file + u":" + String::fromInt(line))
    , mFile(std::move(file))
    , mLine(line)
    , mSource(std::move(source)) {}

namespace Detail {

void throwStopException(const char* file, const i32 line) {
    throw StopException(baseName(file), line, String::fromUtf8(file ? file : ""));
}

void fatalStop(const char* file, const i32 line) {
    std::fprintf(stderr, "Fatal internal error in %s:%d\n", file, line);
    std::abort();
}

} // namespace Detail

} // namespace Tulmar
