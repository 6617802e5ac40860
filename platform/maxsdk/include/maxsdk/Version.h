#pragma once

// The SDK version a plug-in is built against, from the build's VANTOR_MAX_VERSION (2014 or 2015; 2015 when unset).

#include "maxsdk/Types.h"

#ifndef VANTOR_MAX_VERSION
#define VANTOR_MAX_VERSION 2015
#endif

#if VANTOR_MAX_VERSION == 2015
#define MAX_RELEASE 17000
#elif VANTOR_MAX_VERSION == 2014
#define MAX_RELEASE 16000
#else
#error "VANTOR_MAX_VERSION must be 2014 or 2015"
#endif

/// The release number in the upper 16 bits, as LibVersion answers it.
inline constexpr DWORD Get3DSMAXVersion() {
    return DWORD(MAX_RELEASE) << 16;
}
