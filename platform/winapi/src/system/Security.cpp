// Security identifiers and the scripted access token of the process.

#include "KernelObjects.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

using namespace Tulmar::WinApi::Detail;

namespace {
struct Sid {
    SID_IDENTIFIER_AUTHORITY authority;
    std::vector<DWORD> subAuthorities;

    bool isAdministrators() const {
        static constexpr BYTE NT_AUTHORITY[6] = SECURITY_NT_AUTHORITY;
        return std::memcmp(authority.Value, NT_AUTHORITY, sizeof(NT_AUTHORITY)) == 0 &&
               subAuthorities == std::vector<DWORD>{SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
    }
};

class Token : public KernelObject {
public:
    explicit Token(const DWORD access)
        : access(access) {}
    const DWORD access;
};

struct SecurityState {
    std::mutex mutex;
    WinApiStandIn_SecurityScript script;
    std::set<const Sid*> sids;
};

SecurityState& securityState() {
    static SecurityState state;
    return state;
}

WinApiStandIn_SecurityScript currentScript() {
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    return state.script;
}

BOOL fail(const DWORD error) {
    SetLastError(error);
    return FALSE;
}
} // namespace

extern "C" BOOL AllocateAndInitializeSid(const PSID_IDENTIFIER_AUTHORITY pIdentifierAuthority,
                                         const BYTE nSubAuthorityCount, const DWORD nSubAuthority0,
                                         const DWORD nSubAuthority1, const DWORD nSubAuthority2,
                                         const DWORD nSubAuthority3, const DWORD nSubAuthority4,
                                         const DWORD nSubAuthority5, const DWORD nSubAuthority6,
                                         const DWORD nSubAuthority7, PSID* pSid) {
    if (pIdentifierAuthority == nullptr || pSid == nullptr || nSubAuthorityCount == 0 || nSubAuthorityCount > 8) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    if (state.script.sidAllocationFails) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    const DWORD all[8] = {nSubAuthority0, nSubAuthority1, nSubAuthority2, nSubAuthority3,
                          nSubAuthority4, nSubAuthority5, nSubAuthority6, nSubAuthority7};
    auto* sid = new Sid{*pIdentifierAuthority, std::vector<DWORD>(all, all + nSubAuthorityCount)};
    state.sids.insert(sid);
    *pSid = sid;
    return TRUE;
}

extern "C" PVOID FreeSid(const PSID pSid) {
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    const auto found = state.sids.find(static_cast<const Sid*>(pSid));
    if (found == state.sids.end()) {
        return pSid;
    }
    delete *found;
    state.sids.erase(found);
    return nullptr;
}

extern "C" BOOL CheckTokenMembership(const HANDLE TokenHandle, const PSID SidToCheck, const PBOOL IsMember) {
    if (IsMember == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (TokenHandle != nullptr) {
        // Only impersonation tokens can be checked, and every token here is a process's primary token.
        return fail(findObject<Token>(TokenHandle) != nullptr ? ERROR_NO_IMPERSONATION_TOKEN : ERROR_INVALID_HANDLE);
    }
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    const auto found = state.sids.find(static_cast<const Sid*>(SidToCheck));
    if (found == state.sids.end()) {
        return fail(ERROR_INVALID_SID);
    }
    if (state.script.membershipCheckFails) {
        return fail(ERROR_ACCESS_DENIED);
    }
    *IsMember = state.script.isAdministrator && (*found)->isAdministrators() ? TRUE : FALSE;
    return TRUE;
}

extern "C" BOOL OpenProcessToken(const HANDLE ProcessHandle, const DWORD DesiredAccess, const PHANDLE TokenHandle) {
    if (TokenHandle == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (ProcessHandle != currentProcessHandle()) {
        return fail(ERROR_INVALID_HANDLE);
    }
    if (currentScript().tokenOpenFails) {
        return fail(ERROR_ACCESS_DENIED);
    }
    *TokenHandle = openHandle(std::make_shared<Token>(DesiredAccess));
    return TRUE;
}

extern "C" BOOL GetTokenInformation(const HANDLE TokenHandle, const TOKEN_INFORMATION_CLASS TokenInformationClass,
                                    const LPVOID TokenInformation, const DWORD TokenInformationLength,
                                    const PDWORD ReturnLength) {
    const std::shared_ptr<Token> token = findObject<Token>(TokenHandle);
    if (token == nullptr) {
        return fail(ERROR_INVALID_HANDLE);
    }
    if (TokenInformationClass != TokenElevationType) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    const WinApiStandIn_SecurityScript script = currentScript();
    if ((token->access & TOKEN_QUERY) == 0 || script.tokenReadFails) {
        return fail(ERROR_ACCESS_DENIED);
    }
    static_assert(sizeof(TOKEN_ELEVATION_TYPE) == 4);
    const DWORD needed = sizeof(TOKEN_ELEVATION_TYPE);
    if (ReturnLength != nullptr) {
        *ReturnLength = needed;
    }
    if (TokenInformation == nullptr || TokenInformationLength < needed) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(TokenInformation, &script.elevationType, needed);
    return TRUE;
}

void WinApiStandIn_SetSecurityScript(const WinApiStandIn_SecurityScript& script) {
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    state.script = script;
}

size_t WinApiStandIn_LiveSidCount() {
    SecurityState& state = securityState();
    std::lock_guard guard(state.mutex);
    return state.sids.size();
}
