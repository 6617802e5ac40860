/*
 * Provides one shared file system whose reads and writes forward to the whole-file helpers.
 */
#include "vantor/files/FileSystem.h"

#include "tulmar/io/Files.h"

namespace Tulmar::Vantor::Io {

namespace {

class SystemFileSystem final : public IFileSystem {
public:
    Expected<std::string> readFile(const Tulmar::Io::Path& path) override { return Tulmar::Io::readWholeFile(path); }
    Expected<void> writeFile(const Tulmar::Io::Path& path, const std::string& bytes) override {
        return Tulmar::Io::rewriteWholeFile(path, bytes);
    }
};

} // namespace

IFileSystem& getSystemFileSystem() {
    // Built on the first call and kept until program exit, so the returned reference stays valid.
    static SystemFileSystem system;
    return system;
}

} // namespace Tulmar::Vantor::Io
