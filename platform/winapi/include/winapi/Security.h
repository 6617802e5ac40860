#pragma once

// Security identifiers and the process's access token, answered from a script: whether the user is an
// administrator and how the token is elevated.

#include "winapi/Base.h"

#include <string>

using PSID = void*;
using PSECURITY_DESCRIPTOR = void*;
using HLOCAL = void*;
using PULONG = ULONG*;

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;

#define SECURITY_NT_AUTHORITY                                                                                          \
    { 0, 0, 0, 0, 0, 5 }
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020L
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220L

#define TOKEN_QUERY 0x0008

#define SDDL_REVISION_1 1

enum TOKEN_INFORMATION_CLASS {
    TokenUser = 1,
    TokenGroups = 2,
    TokenElevationType = 18,
    TokenLinkedToken = 19,
    TokenElevation = 20,
};

enum TOKEN_ELEVATION_TYPE {
    TokenElevationTypeDefault = 1,
    TokenElevationTypeFull = 2,
    TokenElevationTypeLimited = 3,
};

extern "C" {
/// Builds a SID of 1 to 8 sub-authorities (the first `nSubAuthorityCount` of the eight given); FreeSid releases it.
/// FALSE with ERROR_INVALID_PARAMETER for another count or a missing argument, with ERROR_NOT_ENOUGH_MEMORY when the
/// script says so.
BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority, BYTE nSubAuthorityCount,
                              DWORD nSubAuthority0, DWORD nSubAuthority1, DWORD nSubAuthority2, DWORD nSubAuthority3,
                              DWORD nSubAuthority4, DWORD nSubAuthority5, DWORD nSubAuthority6, DWORD nSubAuthority7,
                              PSID* pSid);
/// Null on success; the SID itself when it was not made by AllocateAndInitializeSid (or was freed already).
PVOID FreeSid(PSID pSid);
/// With a null token, whether the calling thread's effective token holds the SID: only the built-in Administrators
/// group (S-1-5-32-544) can be held, when the script says the user is an administrator. A process token is a primary
/// token, refused as on Windows with ERROR_NO_IMPERSONATION_TOKEN. ERROR_INVALID_SID for a SID not made here.
BOOL CheckTokenMembership(HANDLE TokenHandle, PSID SidToCheck, PBOOL IsMember);
/// Opens the token of GetCurrentProcess() (ERROR_INVALID_HANDLE for any other process); close it with CloseHandle.
BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
/// Only TokenElevationType (a 4-byte TOKEN_ELEVATION_TYPE) is provided; other classes fail with
/// ERROR_INVALID_PARAMETER. *ReturnLength receives 4; a smaller buffer gives ERROR_INSUFFICIENT_BUFFER. The token
/// must have been opened with TOKEN_QUERY (else ERROR_ACCESS_DENIED).
BOOL GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass, LPVOID TokenInformation,
                         DWORD TokenInformationLength, PDWORD ReturnLength);
/// Makes a security descriptor from its SDDL text (revision SDDL_REVISION_1), released with LocalFree. The text is
/// checked for the form of its parts: "O:" and "G:" with a SID or alias, "D:" and "S:" with flags and ACEs of six
/// fields in brackets; the rights are not interpreted. ERROR_INVALID_PARAMETER for another revision, a missing
/// argument or a malformed text. `SecurityDescriptorSize` may be null.
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor, DWORD StringSDRevision,
                                                          PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                          PULONG SecurityDescriptorSize);
/// Releases a security descriptor made above: null on success; the pointer itself (ERROR_INVALID_HANDLE) for
/// anything else.
HLOCAL LocalFree(HLOCAL hMem);
}

/// The SDDL text that a live descriptor was made from; empty for anything else.
std::wstring WinApiStandIn_SecurityDescriptorText(PSECURITY_DESCRIPTOR descriptor);
/// Descriptors made and not yet released.
size_t WinApiStandIn_LiveSecurityDescriptorCount();

/// The defaults: an administrator with a fully elevated token, and every call succeeds.
struct WinApiStandIn_SecurityScript {
    bool isAdministrator = true;
    TOKEN_ELEVATION_TYPE elevationType = TokenElevationTypeFull;
    bool sidAllocationFails = false;
    bool membershipCheckFails = false;
    bool tokenOpenFails = false;
    bool tokenReadFails = false;
};
void WinApiStandIn_SetSecurityScript(const WinApiStandIn_SecurityScript& script);
/// SIDs made and not yet freed.
size_t WinApiStandIn_LiveSidCount();
