// The held keys, set by tests and the host in place of a real keyboard.

#include <windows.h>

#include <array>
#include <atomic>

namespace {
constexpr int KEY_COUNT = 256;

std::array<std::atomic<bool>, KEY_COUNT>& heldKeys() {
    static std::array<std::atomic<bool>, KEY_COUNT> keys{};
    return keys;
}
} // namespace

extern "C" SHORT GetKeyState(const int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey >= KEY_COUNT) {
        return 0;
    }
    return heldKeys()[size_t(nVirtKey)].load() ? SHORT(0x8000) : SHORT(0);
}

void WinApiStandIn_SetKeyDown(const int virtualKey, const bool down) {
    if (virtualKey >= 0 && virtualKey < KEY_COUNT) {
        heldKeys()[size_t(virtualKey)].store(down);
    }
}

void WinApiStandIn_ReleaseAllKeys() {
    for (std::atomic<bool>& key : heldKeys()) {
        key.store(false);
    }
}
