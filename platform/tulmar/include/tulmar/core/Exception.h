#pragma once

#include "tulmar/core/String.h"

#include <exception>
#include <string>

namespace Tulmar {

/// The base library's exception: carries a user-facing text.
class Exception : public std::exception {
public:
    explicit Exception(String message);
    const String& message() const { return mMessage; }
    const char* what() const noexcept override { return mUtf8.c_str(); }

private:
    String mMessage;
    std::string mUtf8;
};

/// A property looked up by name or id does not exist.
Exception propertyNotFound(const String& name);
/// A property was read or written with the wrong type.
Exception propertyTypeMismatch(const String& name);
/// A value outside what a property accepts.
Exception illegalPropertyValue(const String& name, const String& value);

/// The text of any exception, for messages and logs.
String tulmarExceptionToString(const std::exception& e);

/// Raised when a broken invariant is detected: carries the source file name (without
/// folder and extension) and line, so callers and tests can tell which check fired.
class StopException : public Exception {
public:
    StopException(String file, i32 line);
    /// `source` is the thrower's own text for the file (a path, with its extension); `file` its bare name.
    StopException(String file, i32 line, String source);
    const String& file() const { return mFile; }
    i32 line() const { return mLine; }
    /// The file as the thrower named it.
    const String& source() const { return mSource; }

private:
    String mFile;
    i32 mLine;
    String mSource;
};

namespace Detail {
/// Throws StopException; `file` may be a full path (__FILE__), kept whole as the exception's source.
[[noreturn]] void throwStopException(const char* file, i32 line);
/// Ends the process after writing file and line to stderr (for checks that must not unwind).
[[noreturn]] void fatalStop(const char* file, i32 line);
} // namespace Detail

} // namespace Tulmar

#define TULMAR_STOP() ::Tulmar::Detail::throwStopException(__FILE__, __LINE__)
#define TULMAR_ASSERT(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            TULMAR_STOP();                                                                                             \
        }                                                                                                              \
    } while (false)
