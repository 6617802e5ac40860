// Saving the registry tree to a file and loading it back.
//
// The file is UTF-8 text, one record per line, fields separated by tabs:
//   VantorRegistry 1                      the first line
//   K <root> <sub-key> <sub-key> ...      a key (every key is listed, so empty keys survive)
//   V <name> <type> <hex bytes>           a value of the key on the last K line
// Tabs, line breaks and backslashes inside names are escaped with a backslash.

#include "RegistryTree.h"

#include "../base/WideText.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Tulmar::WinApi::Detail;

namespace {
constexpr const char* HEADER = "VantorRegistry 1";

std::string escape(const std::wstring_view text) {
    std::string out;
    for (const char c : wideToUtf8(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool unescape(const std::string_view field, std::wstring& out) {
    std::string utf8;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            utf8 += field[i];
            continue;
        }
        if (++i == field.size()) {
            return false;
        }
        switch (field[i]) {
        case '\\':
            utf8 += '\\';
            break;
        case 't':
            utf8 += '\t';
            break;
        case 'n':
            utf8 += '\n';
            break;
        case 'r':
            utf8 += '\r';
            break;
        default:
            return false;
        }
    }
    out = utf8ToWide(utf8);
    return true;
}

void writeKey(std::ostringstream& out, const RegistryNode& node, std::vector<std::wstring_view>& path) {
    out << 'K';
    for (const std::wstring_view part : path) {
        out << '\t' << escape(part);
    }
    out << '\n';
    static constexpr char HEX[] = "0123456789abcdef";
    for (const RegistryValue& value : node.values) {
        out << "V\t" << escape(value.name) << '\t' << value.type << '\t';
        for (const BYTE b : value.data) {
            out << HEX[b >> 4] << HEX[b & 0xF];
        }
        out << '\n';
    }
    for (const auto& child : node.children) {
        path.push_back(child->name);
        writeKey(out, *child, path);
        path.pop_back();
    }
}

std::vector<std::string_view> splitFields(const std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

int hexDigit(const char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool parseValue(const std::vector<std::string_view>& fields, RegistryValue& value) {
    if (fields.size() != 4 || !unescape(fields[1], value.name) || fields[3].size() % 2 != 0) {
        return false;
    }
    const std::string type(fields[2]);
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(type.c_str(), &end, 10);
    if (type.empty() || *end != '\0' || errno != 0 || parsed > 0xFFFFFFFFul) {
        return false;
    }
    value.type = DWORD(parsed);
    for (size_t i = 0; i < fields[3].size(); i += 2) {
        const int high = hexDigit(fields[3][i]);
        const int low = hexDigit(fields[3][i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        value.data.push_back(BYTE(high * 16 + low));
    }
    return true;
}

bool parse(std::istream& in, RegistryRoots& roots) {
    std::string line;
    if (!std::getline(in, line) || line != HEADER) {
        return false;
    }
    std::shared_ptr<RegistryNode> current;
    while (std::getline(in, line)) {
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields[0] == "K" && fields.size() >= 2) {
            std::wstring rootName;
            if (!unescape(fields[1], rootName)) {
                return false;
            }
            current = nullptr;
            for (int i = 0; i < REGISTRY_ROOT_COUNT; ++i) {
                if (rootName == registryRootName(i)) {
                    current = roots[size_t(i)];
                }
            }
            for (size_t f = 2; current != nullptr && f < fields.size(); ++f) {
                std::wstring name;
                if (!unescape(fields[f], name) || name.empty()) {
                    return false;
                }
                current = current->child(name);
            }
            if (current == nullptr) {
                return false;
            }
        } else if (fields[0] == "V" && current != nullptr) {
            RegistryValue value;
            if (!parseValue(fields, value) || current->findValue(value.name) != nullptr) {
                return false;
            }
            current->values.push_back(std::move(value));
        } else {
            return false;
        }
    }
    return in.eof();
}

LSTATUS errorFromErrno(const int error, const LSTATUS fallback) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return fallback;
    }
}

bool writeAll(const int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += size_t(n);
    }
    return true;
}
/// The whole tree as the file holds it. The caller holds the registry lock.
std::string serialize(const RegistryRoots& roots) {
    std::ostringstream text;
    text << HEADER << '\n';
    for (int i = 0; i < REGISTRY_ROOT_COUNT; ++i) {
        std::vector<std::wstring_view> rootPath = {registryRootName(i)};
        writeKey(text, *roots[size_t(i)], rootPath);
    }
    return text.str();
}

/// Writes `text` beside `path` and renames it over: a reader sees the old file or the new one.
LSTATUS writeWhole(const std::string& path, const std::string& text) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errorFromErrno(errno, ERROR_WRITE_FAULT);
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return errorFromErrno(error, ERROR_WRITE_FAULT);
    }
    return ERROR_SUCCESS;
}

LSTATUS readFile(const char* path, RegistryRoots& roots) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : errorFromErrno(errno, ERROR_READ_FAULT);
    }
    roots = makeInitialRegistry();
    return parse(in, roots) ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

/// Where the registry of this user lives between processes, as Windows keeps it in the user's profile:
/// $WINAPI_STANDIN_REGISTRY when set (empty: nowhere, the tree lives only in memory), else "winapi-standin/registry"
/// in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string persistentPath() {
    if (const char* chosen = std::getenv("WINAPI_STANDIN_REGISTRY")) {
        return chosen;
    }
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    return folder + "/winapi-standin/registry";
}

/// Makes the folders of `path` up to its file name (mode 0700, as a profile's folders are private).
void createParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
}
} // namespace

namespace Tulmar::WinApi::Detail {

void loadPersistentRegistry(RegistryRoots& roots) {
    const std::string path = persistentPath();
    RegistryRoots loaded;
    // A missing or damaged file leaves the fresh tree: the registry starts over, as a new profile does.
    if (!path.empty() && readFile(path.c_str(), loaded) == ERROR_SUCCESS) {
        roots = std::move(loaded);
    }
}

void persistRegistry(const RegistryRoots& roots) {
    const std::string path = persistentPath();
    if (path.empty()) {
        return;
    }
    createParentFolders(path);
    // The tree in memory holds the change either way; a file that cannot be written keeps the last whole one.
    (void)writeWhole(path, serialize(roots));
}

} // namespace Tulmar::WinApi::Detail

extern "C" LSTATUS WinApiStandIn_SaveRegistry(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return ERROR_INVALID_PARAMETER;
    }
    std::string text;
    {
        RegistryState& state = registryState();
        std::lock_guard guard(state.mutex);
        text = serialize(state.roots);
    }
    return writeWhole(path, text);
}

extern "C" LSTATUS WinApiStandIn_LoadRegistry(const char* path) {
    if (path == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    RegistryRoots roots;
    if (const LSTATUS error = readFile(path, roots); error != ERROR_SUCCESS) {
        return error;
    }
    RegistryState& state = registryState();
    std::lock_guard guard(state.mutex);
    state.roots = std::move(roots);
    return ERROR_SUCCESS;
}
