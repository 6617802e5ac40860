#include "ProcessRunner.h"

#include "WideException.h"

#include <stdexcept>

namespace Tulmar::Vantor::Bootstrap {

std::uint32_t runProcess(OsLayer& os, const std::wstring& path, const std::wstring& parameters, const bool minimised,
                         const std::optional<std::uint32_t> timeoutMs) {
    const std::optional<std::wstring> directory = os.currentDirectory();
    if (!directory) {
        throw std::runtime_error("the working folder cannot be read");
    }
    const OsLayer::Handle process = os.startElevated(path, parameters, *directory, minimised);
    if (process == nullptr) {
        throw WideException{L"Can't execute subprocess '" + path + L"'."};
    }
    const bool ended = os.waitForProcess(process, timeoutMs);
    // A child that is not seen to end runs on by itself: its handle is closed, the child is not stopped.
    const std::uint32_t exitCode = ended ? os.exitCode(process).value_or(1) : 1;
    os.closeHandle(process);
    if (!ended) {
        throw WideException{L"Can't run file '" + path + L"'."};
    }
    return exitCode;
}

} // namespace Tulmar::Vantor::Bootstrap
