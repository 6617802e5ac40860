#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/io/Path.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

/// The settings file format: UTF-8 lines "key = value". The key is the registry's settings-file name of the
/// property (`getConfKey`: the key, or "#<id>"), the value its `getConfSerialization` text or, for
/// enumerations, the item name. A line whose first non-blank character is "#" is a comment unless it starts
/// with "#<digits>" followed by "="; outside quoted text a "#" also ends the value. Blank lines are ignored.
class Conf {
public:
    /// Says whether the entry of a property id takes part in parsing or saving.
    using IdFilter = Function<bool(i32 id)>;
    /// Receives a sentence about an entry that could not be applied; parsing goes on.
    using WarningCallback = Function<void(const String& message)>;
    /// Receives the key and value text of an entry whose key the property registry does not know.
    using UnknownEntryCallback = Function<void(const String& key, const String& value)>;

    /// The file name of the user's default settings in a configuration folder.
    static String getDefaultFileName();

    /// Applies one line to `settings`. Besides "key = value" it takes "type key = value", where type is a type
    /// name ("Int", "float", ...) that must match the property's. A blank or comment line does nothing. Fails
    /// with a sentence for a malformed line, an unknown key, a wrong type or a value the settings refuse.
    static Expected<void> parseLine(const String& line, ISettings& settings);

    /// Reads the file at `path` into `settings`, line by line in file order; a later line for the same id
    /// replaces the earlier value. `flags` is reserved and must be 0. Entries refused by `filter` are skipped;
    /// entries with an unknown key go to `unknownEntry`, or else to `warning`, or are skipped. A value that the
    /// settings refuse, a malformed line and a line that is not UTF-8 text go to `warning` when it is given, and
    /// the lines after are still read. Without `warning` it throws Tulmar::Exception naming the file and the line
    /// for a malformed line or a refused value, and naming the file when it is not UTF-8 text; the lines before
    /// stay applied. A file that cannot be read (or is no regular file, or is too large for a settings file)
    /// always throws.
    static void parse(const Io::Path& path, i32 flags, ISettings& settings, const WarningCallback& warning = nullptr,
                      const IdFilter& filter = nullptr, const UnknownEntryCallback& unknownEntry = nullptr);

    /// Writes every registered property that `filter` accepts (all without one) and that has a value, in id
    /// order, below a comment line. The file is replaced whole or, on any failure, left as it was; failures
    /// throw Tulmar::Exception (a value that cannot be read, text that cannot be written as UTF-8, a file that
    /// cannot be written).
    static void save(const ISettings& settings, const Io::Path& path, const IdFilter& filter = nullptr);
};

} // namespace Tulmar::Vantor
