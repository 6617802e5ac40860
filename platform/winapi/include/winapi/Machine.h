#pragma once

// What a setup program checks about the machine: 64-bit system, Windows version and processor features, answered
// from a script that describes the machine.

#include "winapi/Base.h"

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
using LPOSVERSIONINFOEXW = OSVERSIONINFOEXW*;

#define VER_MINORVERSION 0x0000001
#define VER_MAJORVERSION 0x0000002
#define VER_BUILDNUMBER 0x0000004
#define VER_PLATFORMID 0x0000008
#define VER_SERVICEPACKMINOR 0x0000010
#define VER_SERVICEPACKMAJOR 0x0000020

#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5

#define VER_PLATFORM_WIN32_NT 2

#define VER_SET_CONDITION(mask, type, condition) ((mask) = VerSetConditionMask((mask), (type), (condition)))

extern "C" {
/// Sets the test for the fields in `TypeMask` (three bits per field) and returns the new mask.
ULONGLONG VerSetConditionMask(ULONGLONG ConditionMask, DWORD TypeMask, BYTE Condition);
/// Compares the scripted system version with `lpVersionInformation` for the fields in `dwTypeMask`. Major version,
/// minor version, service-pack major and minor are one hierarchy compared in that order (so 10.0 is at least 6.1);
/// the build number and platform id are compared by themselves. FALSE with ERROR_OLD_WIN_VERSION when a test fails;
/// with ERROR_BAD_ARGUMENTS when no field is given, a field has no test in the mask, or a field is not one of the six
/// above.
BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW lpVersionInformation, DWORD dwTypeMask, DWORDLONG dwlConditionMask);
/// Whether `hProcess` (only GetCurrentProcess() is accepted) is a 32-bit process on a 64-bit system.
BOOL IsWow64Process(HANDLE hProcess, PBOOL Wow64Process);
/// The processor's identification. Leaf 0 reports 1 as the highest leaf; leaf 1 reports SSE4.1 (bit 19 of ECX,
/// cpuInfo[2]) when the script says so; every other register and leaf is 0.
void __cpuid(int cpuInfo[4], int function_id);
void __cpuidex(int cpuInfo[4], int function_id, int subfunction_id);
}

/// The defaults: the setup program's case, a 32-bit program on 64-bit Windows 10.0 build 19045 without a service
/// pack, on a processor with SSE4.1.
struct WinApiStandIn_MachineScript {
    BOOL isWow64 = TRUE;
    bool wow64QueryFails = false;
    DWORD majorVersion = 10;
    DWORD minorVersion = 0;
    DWORD buildNumber = 19045;
    WORD servicePackMajor = 0;
    WORD servicePackMinor = 0;
    bool hasSse41 = true;
};
void WinApiStandIn_SetMachineScript(const WinApiStandIn_MachineScript& script);
