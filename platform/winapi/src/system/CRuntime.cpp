// The wide C runtime functions over their UTF-8 POSIX counterparts.

#include "ConsoleBinding.h"

#include "../base/WideText.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include <unistd.h>

using namespace Tulmar::WinApi::Detail;

namespace {
// The POSIX mode for a Windows one, or none for a mode Windows would refuse or whose meaning is not provided.
std::optional<std::string> posixMode(const wchar_t* mode) {
    // An empty mode is refused here too, since its first character is the terminator.
    if (mode == nullptr || (mode[0] != L'r' && mode[0] != L'w' && mode[0] != L'a')) {
        return std::nullopt;
    }
    // The first letter is kept and the rest are translated one by one: L"wtN" becomes "we".
    std::string result(1, char(mode[0]));
    for (const wchar_t* c = mode + 1; *c != L'\0'; ++c) {
        switch (*c) {
        case L'+':
        case L'b':
        case L'x':
            result += char(*c);
            break;
        // POSIX streams do not tell text from binary, so the flag is accepted and dropped.
        case L't':
            break;
        case L'N':
            result += 'e'; // close on exec: the file is not inherited
            break;
        default:
            // One unknown character refuses the whole mode: L"r, ccs=UTF-8" fails at the comma
            // instead of opening without the encoding it asks for.
            return std::nullopt;
        }
    }
    return result;
}

std::optional<std::string> nativePath(const wchar_t* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    return wideToUtf8Exact(path);
}

// Gives every refused open the same result: a null stream with errno set to EINVAL.
FILE* refuse() {
    errno = EINVAL;
    return nullptr;
}

// Only the whole name counts, in any letter case; a path that merely ends in CONOUT$ is an
// ordinary file.
bool namesConsole(const std::wstring_view path) {
    const std::wstring folded = foldCase(path);
    return folded == L"conin$" || folded == L"conout$";
}
} // namespace

extern "C" FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) {
    const std::optional<std::string> path = nativePath(filename);
    const std::optional<std::string> posix = posixMode(mode);
    // Both arguments are checked before fopen runs, so a bad mode cannot create or truncate a
    // file.
    if (!path || !posix) {
        return refuse();
    }
    return std::fopen(path->c_str(), posix->c_str());
}

// The sharing argument is ignored, so this opens exactly as _wfopen does.
extern "C" FILE* _wfsopen(const wchar_t* filename, const wchar_t* mode, int) {
    return _wfopen(filename, mode);
}

extern "C" FILE* _wfreopen(const wchar_t* path, const wchar_t* mode, FILE* stream) {
    const std::optional<std::string> posix = posixMode(mode);
    if (path == nullptr || !posix || stream == nullptr) {
        return refuse();
    }
    // Console names must be caught before the path reaches freopen, which would take them for
    // ordinary file names. The binding is only recorded; the stream itself is returned as it was.
    if (namesConsole(path)) {
        if (!bindStreamToConsole(stream, path, mode)) {
            errno = ENOENT;
            return nullptr;
        }
        return stream;
    }
    const std::optional<std::string> native = nativePath(path);
    // Returning before freopen leaves the stream open. freopen itself closes the old file even
    // when the new one cannot be opened.
    if (!native) {
        return refuse();
    }
    return std::freopen(native->c_str(), posix->c_str(), stream);
}

extern "C" int _wremove(const wchar_t* path) {
    const std::optional<std::string> native = nativePath(path);
    if (!native) {
        errno = EINVAL;
        return -1;
    }
    return std::remove(native->c_str());
}

extern "C" wchar_t* _wgetcwd(wchar_t* buffer, const int maxlen) {
    if (buffer != nullptr && maxlen <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    // With a null buffer, getcwd allocates as much as the path needs, so no length limit has to be
    // guessed. The block must be freed here; on failure errno is the one getcwd set.
    char* raw = ::getcwd(nullptr, 0);
    if (raw == nullptr) {
        return nullptr;
    }
    const std::wstring folder = utf8ToWide(raw);
    std::free(raw);
    const size_t needed = folder.size() + 1;
    if (buffer == nullptr) {
        // For a null buffer, maxlen is a minimum and not a limit. A folder of 10 characters gets
        // room for 11 when maxlen is 5, and for 100 when it is 100. The caller owns the block and
        // frees it.
        const size_t capacity = std::max(needed, size_t(std::max(maxlen, 0)));
        buffer = static_cast<wchar_t*>(std::malloc(capacity * sizeof(wchar_t)));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (needed > size_t(maxlen)) {
        // The count includes the terminator: 10 characters fit a maxlen of 11 but not of 10.
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, folder.c_str(), needed * sizeof(wchar_t));
    return buffer;
}

extern "C" __time64_t _time64(__time64_t* destTime) {
    const __time64_t now = __time64_t(std::time(nullptr));
    if (destTime != nullptr) {
        *destTime = now;
    }
    return now;
}
