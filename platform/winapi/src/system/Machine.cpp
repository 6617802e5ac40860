// The scripted machine: 64-bit system, Windows version and processor features.

#include "KernelObjects.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

using namespace Tulmar::WinApi::Detail;

namespace {
// Answers version, WOW64 and CPU-feature queries from one scripted record instead of from the real
// system. WinApiStandIn_SetMachineScript replaces the record under a mutex, and queries read a
// copy taken by currentScript, so a replacement halfway through a call does not mix two scripts.
// VerSetConditionMask packs comparison codes into a mask; VerifyVersionInfoW unpacks them with
// conditionOf and applies them with holds. Until a script is set, a default-constructed one is in
// force.
struct MachineState {
    std::mutex mutex;
    WinApiStandIn_MachineScript script;
};

MachineState& machineState() {
    static MachineState state;
    return state;
}

WinApiStandIn_MachineScript currentScript() {
    MachineState& state = machineState();
    std::lock_guard guard(state.mutex);
    return state.script;
}

constexpr int BITS_PER_CONDITION = 3;
constexpr DWORD KNOWN_FIELDS = VER_MINORVERSION | VER_MAJORVERSION | VER_BUILDNUMBER | VER_PLATFORMID |
                               VER_SERVICEPACKMINOR | VER_SERVICEPACKMAJOR;

// The field's bit index picks its three bits of the condition mask.
int conditionOf(const DWORDLONG mask, const DWORD field) {
    int index = 0;
    // The field must be non-zero, or the shifted value would never become 1. VER_MAJORVERSION is
    // 0x2, so index stops at 1 and the condition is read from bits 3 to 5.
    while ((field >> index) != 1) {
        ++index;
    }
    return int((mask >> (index * BITS_PER_CONDITION)) & 0x7);
}

bool holds(const DWORD actual, const DWORD wanted, const int condition) {
    switch (condition) {
    case VER_EQUAL:
        return actual == wanted;
    case VER_GREATER:
        return actual > wanted;
    case VER_GREATER_EQUAL:
        return actual >= wanted;
    case VER_LESS:
        return actual < wanted;
    case VER_LESS_EQUAL:
        return actual <= wanted;
    // Codes other than the five comparisons, such as VER_AND and VER_OR, fail the test.
    default:
        return false;
    }
}

struct Field {
    DWORD bit;
    DWORD actual;
    DWORD wanted;
};
} // namespace

extern "C" ULONGLONG VerSetConditionMask(const ULONGLONG ConditionMask, const DWORD TypeMask, const BYTE Condition) {
    ULONGLONG mask = ConditionMask;
    for (int index = 0; index < 8; ++index) {
        if ((TypeMask & (1u << index)) != 0) {
            const int shift = index * BITS_PER_CONDITION;
            // The old three bits are cleared first, so a second call for a field replaces its
            // condition instead of mixing with it. VER_BUILDNUMBER (0x4) with VER_GREATER_EQUAL
            // (3) gives index 2 and shift 6, which sets 0xC0.
            mask = (mask & ~(ULONGLONG(0x7) << shift)) | (ULONGLONG(Condition & 0x7) << shift);
        }
    }
    return mask;
}

extern "C" BOOL VerifyVersionInfoW(const LPOSVERSIONINFOEXW lpVersionInformation, const DWORD dwTypeMask,
                                   const DWORDLONG dwlConditionMask) {
    if (lpVersionInformation == nullptr || dwTypeMask == 0 || (dwTypeMask & ~KNOWN_FIELDS) != 0) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    const WinApiStandIn_MachineScript script = currentScript();
    const OSVERSIONINFOEXW& wanted = *lpVersionInformation;
    // The version proper, most significant part first: the first part that differs decides, under its own test.
    const std::array<Field, 4> hierarchy = {{
        {VER_MAJORVERSION, script.majorVersion, wanted.dwMajorVersion},
        {VER_MINORVERSION, script.minorVersion, wanted.dwMinorVersion},
        {VER_SERVICEPACKMAJOR, script.servicePackMajor, wanted.wServicePackMajor},
        {VER_SERVICEPACKMINOR, script.servicePackMinor, wanted.wServicePackMinor},
    }};
    const std::array<Field, 2> separate = {{
        {VER_BUILDNUMBER, script.buildNumber, wanted.dwBuildNumber},
        {VER_PLATFORMID, VER_PLATFORM_WIN32_NT, wanted.dwPlatformId},
    }};
    // A field that is asked for without a condition is an argument error, not a failed comparison,
    // so this is checked before anything is compared.
    const auto untested = [&](const Field& field) {
        return (dwTypeMask & field.bit) != 0 && conditionOf(dwlConditionMask, field.bit) == 0;
    };
    if (std::any_of(hierarchy.begin(), hierarchy.end(), untested) ||
        std::any_of(separate.begin(), separate.end(), untested)) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    bool passed = true;
    bool decided = false;
    int lastCondition = 0;
    for (const Field& field : hierarchy) {
        if (decided || (dwTypeMask & field.bit) == 0) {
            continue;
        }
        lastCondition = conditionOf(dwlConditionMask, field.bit);
        // With a scripted 10.0, a wanted 6.1 and VER_GREATER_EQUAL on both parts, 10 against 6
        // decides and passes; the minor parts, 0 and 1, are not compared.
        if (field.actual != field.wanted) {
            passed = holds(field.actual, field.wanted, lastCondition);
            decided = true;
        }
    }
    // The requested parts were all equal, so the last condition is applied to equality:
    // VER_GREATER_EQUAL passes and VER_GREATER fails. lastCondition is still 0 when no part of the
    // version proper was requested, and then only the separate fields count.
    if (!decided && lastCondition != 0) {
        passed = holds(0, 0, lastCondition);
    }
    for (const Field& field : separate) {
        if ((dwTypeMask & field.bit) != 0) {
            passed = passed && holds(field.actual, field.wanted, conditionOf(dwlConditionMask, field.bit));
        }
    }
    if (!passed) {
        SetLastError(ERROR_OLD_WIN_VERSION);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL IsWow64Process(const HANDLE hProcess, const PBOOL Wow64Process) {
    if (Wow64Process == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hProcess != currentProcessHandle()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const WinApiStandIn_MachineScript script = currentScript();
    if (script.wow64QueryFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *Wow64Process = script.isWow64;
    return TRUE;
}

extern "C" void __cpuidex(int cpuInfo[4], const int function_id, int) {
    constexpr int SSE41 = 1 << 19;
    // Leaf 0 reports 1 as the highest leaf, so callers that check the range go on to leaf 1. There
    // the SSE4.1 bit, bit 19 of ECX, is the only one that can be set; other leaves return zeros.
    std::memset(cpuInfo, 0, 4 * sizeof(int));
    if (function_id == 0) {
        cpuInfo[0] = 1;
    } else if (function_id == 1 && currentScript().hasSse41) {
        cpuInfo[2] = SSE41;
    }
}

extern "C" void __cpuid(int cpuInfo[4], const int function_id) {
    __cpuidex(cpuInfo, function_id, 0);
}

void WinApiStandIn_SetMachineScript(const WinApiStandIn_MachineScript& script) {
    MachineState& state = machineState();
    std::lock_guard guard(state.mutex);
    state.script = script;
}
