#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

#include <string>

namespace Tulmar::Io {

class FileOutputStream;

/// True for an existing regular file (symbolic links are followed).
bool fileExists(const Path& path);
/// True for an existing folder (symbolic links are followed).
bool dirExists(const Path& path);
/// Size in bytes of a regular file.
Expected<i64> fileSize(const Path& path);

/// Copies a regular file, replacing an existing target.
Expected<void> copyFile(const Path& from, const Path& to);
/// Creates the folder and every missing folder above it; an existing folder is success.
Expected<void> createDirectories(const Path& path);
/// Removes a file or an empty folder. A path that does not exist is success: there is nothing left to delete.
Expected<void> deletePath(const Path& path);

/// Flags of `getFiles`.
enum GetFilesFlags : i32 {
    /// Descend into sub-folders (symbolic links to folders are not followed, so a loop cannot trap the walk).
    RECURSIVE = 1,
};

/// The regular files of a folder, sorted by path. With `extensions` (given without the dot, compared without
/// regard to case) only files with one of them are listed. A folder that cannot be read gives an empty list.
Stack<Path> getFiles(const Path& folder, const Stack<String>& extensions = {}, i32 flags = 0);

/// `path` when nothing exists there; otherwise the first free "name (n).ext" beside it, n = 1, 2, ...
Path getUniqueFileName(const Path& path);

/// Creates a new empty file with a random name and the given extension (without the dot) in `folder`, readable
/// and writable by the owner only, and never one that existed before. Throws Tulmar::Exception on failure.
Path createRandomNamedFile(const Path& folder, const String& extension);

/// What `readWholeFile` reads at most unless told otherwise.
inline constexpr i64 WHOLE_FILE_LIMIT = i64(1) << 30;

/// The bytes of a whole regular file of at most `limit` bytes. Anything else (a folder, a pipe, a device) is
/// refused without waiting for a writer, and so is a file that turns out longer than the limit.
Expected<std::string> readWholeFile(const Path& path, i64 limit = WHOLE_FILE_LIMIT);
/// Replaces a file's content: the bytes go to a new file beside it (".<name>.<random hex>.tmp"), which is flushed
/// to the disk and then renamed over the old one, so readers see either the old or the new content and never a
/// part, even after a crash or on a full disk. An existing file keeps its permissions; a symbolic link is kept and
/// the file it points to is replaced. A temporary file that an earlier rewrite of the same file left behind (its
/// writer died) is removed first.
Expected<void> rewriteWholeFile(const Path& path, const std::string& bytes);
/// The same for content that a writer streams: `write` gets the temporary file's stream and may throw; the old file
/// stays as it was then, and the exception's text is the error.
Expected<void> rewriteWholeFile(const Path& path, const Function<void(FileOutputStream& stream)>& write);

} // namespace Tulmar::Io
