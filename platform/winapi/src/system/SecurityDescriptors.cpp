// Security descriptors made from their SDDL text. A descriptor keeps its text, which is what folders record.

#include <sddl.h>
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace {
struct Descriptor {
    std::wstring text;
};

struct Descriptors {
    std::mutex mutex;
    std::set<const Descriptor*> live;
};

Descriptors& descriptors() {
    static Descriptors instance;
    return instance;
}

// An ACE: six fields (type, flags, rights, object, inherited object, trustee) between brackets; the type and the
// trustee may not be empty.
bool isAce(const std::wstring_view ace) {
    size_t fields = 1;
    for (const wchar_t c : ace) {
        fields += c == L';' ? 1 : 0;
    }
    return fields == 6 && ace.front() != L';' && ace.back() != L';';
}

// The flags of an ACL ("P", "AI", "AR", "NO_ACCESS_CONTROL"), then any number of ACEs.
bool isAcl(std::wstring_view acl) {
    while (!acl.empty() && acl.front() != L'(') {
        if (!std::iswupper(acl.front()) && acl.front() != L'_') {
            return false;
        }
        acl.remove_prefix(1);
    }
    while (!acl.empty()) {
        const size_t close = acl.find(L')');
        if (acl.front() != L'(' || close == std::wstring_view::npos || close < 2 || !isAce(acl.substr(1, close - 1))) {
            return false;
        }
        acl.remove_prefix(close + 1);
    }
    return true;
}

// A SID ("S-1-5-32-544") or a two-letter alias ("BA").
bool isTrustee(const std::wstring_view sid) {
    if (sid.empty()) {
        return false;
    }
    for (const wchar_t c : sid) {
        if (!std::iswalnum(c) && c != L'-') {
            return false;
        }
    }
    return true;
}

bool isDescriptorText(std::wstring_view text) {
    if (text.empty()) {
        return false;
    }
    while (!text.empty()) {
        if (text.size() < 2 || text[1] != L':') {
            return false;
        }
        const wchar_t part = text[0];
        text.remove_prefix(2);
        // A part runs to the next "X:" outside brackets.
        size_t end = 0;
        int depth = 0;
        for (; end < text.size(); ++end) {
            depth += text[end] == L'(' ? 1 : text[end] == L')' ? -1 : 0;
            if (depth == 0 && end + 1 < text.size() && text[end + 1] == L':' && std::wcschr(L"OGDS", text[end])) {
                break;
            }
        }
        const std::wstring_view body = text.substr(0, end);
        const bool valid = part == L'O' || part == L'G'   ? isTrustee(body)
                           : part == L'D' || part == L'S' ? isAcl(body)
                                                          : false;
        if (!valid) {
            return false;
        }
        text.remove_prefix(end);
    }
    return true;
}
} // namespace

extern "C" BOOL ConvertStringSecurityDescriptorToSecurityDescriptorW(const LPCWSTR StringSecurityDescriptor,
                                                                     const DWORD StringSDRevision,
                                                                     PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                     const PULONG SecurityDescriptorSize) {
    if (StringSecurityDescriptor == nullptr || SecurityDescriptor == nullptr || StringSDRevision != SDDL_REVISION_1 ||
        !isDescriptorText(StringSecurityDescriptor)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* descriptor = new Descriptor{StringSecurityDescriptor};
    {
        Descriptors& all = descriptors();
        std::lock_guard guard(all.mutex);
        all.live.insert(descriptor);
    }
    *SecurityDescriptor = descriptor;
    if (SecurityDescriptorSize != nullptr) {
        *SecurityDescriptorSize = ULONG(sizeof(Descriptor));
    }
    return TRUE;
}

extern "C" HLOCAL LocalFree(const HLOCAL hMem) {
    Descriptors& all = descriptors();
    std::lock_guard guard(all.mutex);
    const auto found = all.live.find(static_cast<const Descriptor*>(hMem));
    if (found == all.live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    delete *found;
    all.live.erase(found);
    return nullptr;
}

std::wstring WinApiStandIn_SecurityDescriptorText(const PSECURITY_DESCRIPTOR descriptor) {
    Descriptors& all = descriptors();
    std::lock_guard guard(all.mutex);
    const auto found = all.live.find(static_cast<const Descriptor*>(descriptor));
    return found == all.live.end() ? std::wstring() : (*found)->text;
}

size_t WinApiStandIn_LiveSecurityDescriptorCount() {
    Descriptors& all = descriptors();
    std::lock_guard guard(all.mutex);
    return all.live.size();
}
