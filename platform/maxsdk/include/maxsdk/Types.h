#pragma once

// Character and integer types of the host SDK. Text is wide (wchar_t, 32-bit on Linux).

#include <windows.h>

#include <cstdint>

using MCHAR = wchar_t;
using TCHAR = wchar_t;
using USHORT = unsigned short;
using UBYTE = unsigned char;

#ifndef _M
#define _M(text) L##text
#endif
#ifndef _T
#define _T(text) L##text
#endif
