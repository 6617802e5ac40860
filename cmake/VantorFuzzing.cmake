# VANTOR_BUILD_FUZZERS: the whole build with AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer
# targets of fuzz/. It needs clang and libFuzzer; without them the configuration fails instead of building
# something that only looks like a fuzz build.
option(VANTOR_BUILD_FUZZERS "Build the libFuzzer targets, everything with ASan and UBSan (clang only)" OFF)

if(VANTOR_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VANTOR_BUILD_FUZZERS needs clang (Debian clang-14): configure a new build folder with "
                            "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14.")
    endif()
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
    check_cxx_source_compiles([[
        #include <cstddef>
        #include <cstdint>
        extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
    ]] VANTOR_HAVE_LIBFUZZER)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT VANTOR_HAVE_LIBFUZZER)
        message(FATAL_ERROR "VANTOR_BUILD_FUZZERS needs libFuzzer (Debian libfuzzer-14-dev): clang could not link "
                            "a fuzz target.")
    endif()
    # Every library the targets link is instrumented too, so that faults inside them are caught where they happen.
    set(VANTOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${VANTOR_SANITIZE_FLAGS} -fsanitize=fuzzer-no-link)
    add_link_options(${VANTOR_SANITIZE_FLAGS})
endif()
