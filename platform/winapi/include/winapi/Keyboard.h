#pragma once

// The keyboard state as code reads it while handling a click (which modifier keys are held).

#include "winapi/Base.h"

#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12

extern "C" {
/// The high bit (a negative result) is set while the key is held; 0 for a released or unknown key.
SHORT GetKeyState(int nVirtKey);
}

/// Holds (or releases) a key for the following GetKeyState calls of every thread. Keys outside 0..255 are ignored.
void WinApiStandIn_SetKeyDown(int virtualKey, bool down);
/// Releases every key.
void WinApiStandIn_ReleaseAllKeys();
