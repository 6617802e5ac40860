#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Expected.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"

#include <string>

namespace Tulmar::Vantor::Io {

/// Where mesh files are read from and written to.
class IFileSystem : public Polymorphic {
public:
    virtual Expected<std::string> readFile(const Tulmar::Io::Path& path) = 0;
    /// Replaces the file's content as a whole: on failure the old content stays.
    virtual Expected<void> writeFile(const Tulmar::Io::Path& path, const std::string& bytes) = 0;
};

/// The local disk.
IFileSystem& getSystemFileSystem();

} // namespace Tulmar::Vantor::Io
