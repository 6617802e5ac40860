# Cross-compilation to Windows with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsCrossToolchain.cmake
# VANTOR_WINDOWS_ARCH chooses the target: i686 (32-bit programs, the default) or x86_64 (64-bit). Such a build makes
# only the parts of the system that use nothing but the Windows API.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT VANTOR_WINDOWS_ARCH)
    set(VANTOR_WINDOWS_ARCH i686)
endif()
if(NOT VANTOR_WINDOWS_ARCH MATCHES "^(i686|x86_64)$")
    message(FATAL_ERROR "VANTOR_WINDOWS_ARCH must be i686 or x86_64, not ${VANTOR_WINDOWS_ARCH}")
endif()
# Try-compile projects read this file again and need the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTOR_WINDOWS_ARCH)
set(CMAKE_SYSTEM_PROCESSOR ${VANTOR_WINDOWS_ARCH})

set(triplet ${VANTOR_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
