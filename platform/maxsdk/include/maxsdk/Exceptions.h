#pragma once

#include "maxsdk/Types.h"

#include <exception>
#include <string>

namespace MaxSDK::Util {

/// Base of the SDK's exceptions: a wide message and, for what(), a fixed type name.
class Exception : public std::exception {
public:
    Exception(std::wstring message, const char* typeName)
        : mMessage(std::move(message))
        , mTypeName(typeName) {}
    /// The message; the type name when no message was given.
    std::wstring GetMessage() const {
        return mMessage.empty() ? std::wstring(mTypeName, mTypeName + std::char_traits<char>::length(mTypeName))
                                : mMessage;
    }
    const char* what() const noexcept override { return mTypeName; }

private:
    std::wstring mMessage;
    const char* mTypeName;
};

class OutOfRangeException : public Exception {
public:
    explicit OutOfRangeException(std::wstring message, const char* typeName = "MaxSDK::Util::OutOfRangeException")
        : Exception(std::move(message), typeName) {}
};

class TabOutOfRangeException : public OutOfRangeException {
public:
    TabOutOfRangeException()
        : OutOfRangeException(L"Invalid index passed into a Max SDK Tab::operator[]",
                              "MaxSDK::Util::TabOutOfRangeException") {}
};

} // namespace MaxSDK::Util
