#pragma once

// The wide-character forms of the C runtime's file, folder and time functions, over the UTF-8 POSIX calls.
//
// Paths and modes are wide text. A path holding text that no UTF-8 file name can hold (a lone surrogate) is refused
// with EINVAL rather than turned into some other name. Modes are the Windows ones: "r", "w" or "a", then any of "+",
// "b", "t" (text, the same as binary here), "x" (fail when the file exists) and "N" (not inherited by children);
// anything else, including the ",ccs=" encodings, is refused with EINVAL. There is no command shell: _wsystem is
// deliberately missing, and programs are started through the process functions instead.

#include "winapi/Base.h"

#include <cstdio>

#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

using __time64_t = long long;

extern "C" {
FILE* _wfopen(const wchar_t* filename, const wchar_t* mode);
/// Sharing is not enforced: `shflag` is accepted and ignored.
FILE* _wfsopen(const wchar_t* filename, const wchar_t* mode, int shflag);
/// "CONIN$" and "CONOUT$" (in any case) name the console: while the process has one (AttachConsole or AllocConsole
/// succeeded) the stream stays bound to the process's own standard stream, the re-binding is recorded and the stream
/// is returned; without one, null with ENOENT and the stream left as it was (Windows would close it). Any other path
/// is freopen.
FILE* _wfreopen(const wchar_t* path, const wchar_t* mode, FILE* stream);
int _wremove(const wchar_t* path);
/// With a buffer, null and ERANGE when the folder and its terminator need more than `maxlen` characters. With a null
/// buffer, returns one from malloc of at least `maxlen` characters, which the caller frees.
wchar_t* _wgetcwd(wchar_t* buffer, int maxlen);
/// Seconds since 1970 (UTC), also stored into `destTime` when that is not null.
__time64_t _time64(__time64_t* destTime);
}
