#pragma once

// The build-time half of module resources: reads a module's string table and writes the C++ source that registers
// the module's strings and named resources when the module loads.

#include "DialogScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tulmar::WinApi::Detail {

/// None for bytes that are not UTF-8 (malformed, overlong, surrogates).
std::optional<std::u32string> decodeUtf8(std::string_view bytes);

struct StringEntry {
    unsigned id = 0;
    std::u32string text;
};

struct NamedResource {
    /// "#10" style numbers or names, as FindResourceW takes them.
    std::u32string type;
    std::u32string name;
    std::vector<std::uint8_t> data;
};

/// The string table format: UTF-8 text (a leading byte-order mark is skipped), one entry per line (LF or CRLF).
/// Empty lines and lines starting with "#" are skipped. An entry is a decimal id from 0 to 65535, a comma, and the
/// text up to the end of the line, kept exactly, blanks and further commas included. In the text "\n" stands for a
/// line break, "\t" for a tab and "\\" for a backslash; any other backslash, and a NUL character, is an error.
struct StringTable {
    std::vector<StringEntry> entries;
    /// Empty on success; else "<file>:<line>: <what is wrong>" for the first fault.
    std::string error;
};
StringTable parseStringTable(std::string_view content, std::string_view fileName);

/// A wide string literal (L"...") holding exactly `text`, written in ASCII.
std::string wideLiteral(std::u32string_view text);

/// The source of a static initialiser that registers the module under `moduleName` and adds every string,
/// resource and dialog template to it.
std::string generateRegistrationSource(std::u32string_view moduleName, const std::vector<StringEntry>& strings,
                                       const std::vector<NamedResource>& resources,
                                       const std::vector<DialogEntry>& dialogs = {});

} // namespace Tulmar::WinApi::Detail
