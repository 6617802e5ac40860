#include "tulmarwx/testing/DisplayWait.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace Tulmar::LibWx::Testing {

bool waitForDisplay(const std::chrono::milliseconds limit) {
    if (std::getenv("DISPLAY") == nullptr) {
        return false;
    }
    // GDK comes with the wx libraries the test program links. Once its default display is open, GTK's start-up
    // (inside wx's) uses that one instead of opening its own.
    using InitCheck = int (*)(int* argc, char*** argv);
    using AllowedBackends = void (*)(const char* backends);
    const auto initCheck = reinterpret_cast<InitCheck>(dlsym(RTLD_DEFAULT, "gdk_init_check"));
    const auto allowedBackends = reinterpret_cast<AllowedBackends>(dlsym(RTLD_DEFAULT, "gdk_set_allowed_backends"));
    if (initCheck == nullptr) {
        return false;
    }
    if (allowedBackends != nullptr) {
        allowedBackends("x11");
    }
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    std::chrono::milliseconds pause(10);
    for (;;) {
        if (initCheck(nullptr, nullptr)) {
            return true;
        }
        if (std::chrono::steady_clock::now() + pause > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(500));
    }
}

} // namespace Tulmar::LibWx::Testing
