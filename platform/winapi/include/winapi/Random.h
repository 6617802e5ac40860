#pragma once

// Cryptographic random numbers, over getrandom(2).

#include "winapi/Base.h"

using NTSTATUS = LONG;
using BCRYPT_ALG_HANDLE = void*;
using PUCHAR = unsigned char*;

#define STATUS_SUCCESS ((NTSTATUS)0x00000000L)
#define STATUS_INVALID_HANDLE ((NTSTATUS)0xC0000008L)
#define STATUS_INVALID_PARAMETER ((NTSTATUS)0xC000000DL)
#define STATUS_UNSUCCESSFUL ((NTSTATUS)0xC0000001L)
#define BCRYPT_SUCCESS(Status) (((NTSTATUS)(Status)) >= 0)
#define BCRYPT_USE_SYSTEM_PREFERRED_RNG 0x00000002

extern "C" {
/// Only the system's preferred generator is provided: a null algorithm with BCRYPT_USE_SYSTEM_PREFERRED_RNG
/// (STATUS_INVALID_HANDLE otherwise; STATUS_INVALID_PARAMETER for a null buffer with a non-zero size).
NTSTATUS BCryptGenRandom(BCRYPT_ALG_HANDLE hAlgorithm, PUCHAR pbBuffer, ULONG cbBuffer, ULONG dwFlags);
}

/// While set, BCryptGenRandom fails with STATUS_UNSUCCESSFUL and leaves the buffer alone.
void WinApiStandIn_SetRandomFails(bool fails);
