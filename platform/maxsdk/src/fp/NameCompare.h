#pragma once

#include "maxsdk/Types.h"

#include <cwctype>
#include <string>

namespace MaxStandIn::Detail {

/// Script names are matched without regard to case; a null name matches only the empty one.
inline bool sameNameIgnoringCase(const std::wstring& a, const MCHAR* b) {
    const std::wstring other(b ? b : L"");
    if (a.size() != other.size()) {
        return false;
    }
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::towlower(wint_t(a[k])) != std::towlower(wint_t(other[k]))) {
            return false;
        }
    }
    return true;
}

} // namespace MaxStandIn::Detail
