# Project-wide build settings and the helpers every module uses.

option(VANTOR_BUILD_BENCHMARKS "Build the benchmarks in bench/" ON)
set(VANTOR_SANITIZE "" CACHE STRING "Sanitizers for a local build, e.g. address,undefined or thread")
set(VANTOR_MAX_VERSIONS "2014;2015" CACHE STRING "3ds Max versions the plug-ins are built for")

find_program(VANTOR_CCACHE ccache)
if(VANTOR_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${VANTOR_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VANTOR_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
if(VANTOR_SANITIZE)
    add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VANTOR_SANITIZE})
    if(VANTOR_SANITIZE MATCHES "undefined")
        # GCC's "undefined" leaves out float-to-integer conversions out of range, which outside input can reach.
        add_compile_options(-fsanitize=float-cast-overflow)
        add_link_options(-fsanitize=float-cast-overflow)
        # The stand-ins declare classes whose virtual members the plug-ins define, as the real SDKs do; the
        # dynamic-type check would need their type information in every library that uses them.
        add_compile_options(-fno-sanitize=vptr)
    endif()
    if(VANTOR_SANITIZE MATCHES "address")
        # Every test program reports leaks of its own code only (see the file for what it leaves out).
        set(VANTOR_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../tools/lsan-suppressions.txt")
    endif()
endif()

# Shared libraries find their neighbours in the build tree and after install.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# vantor_add_per_max_version(<name> <SHARED|MODULE|STATIC> SOURCES ... [LIBRARIES ...]
#                            [SUFFIX <ext>] [OUT_VAR <var>])
# Builds <name>-<year> once per entry of VANTOR_MAX_VERSIONS with VANTOR_MAX_VERSION=<year>
# defined, so that version-dependent code keys on that one macro. OUT_VAR receives the
# list of targets made.
function(vantor_add_per_max_version name kind)
    cmake_parse_arguments(ARG "" "SUFFIX;OUT_VAR" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
    set(made)
    foreach(year IN LISTS VANTOR_MAX_VERSIONS)
        set(target ${name}-${year})
        add_library(${target} ${kind} ${ARG_SOURCES})
        target_compile_definitions(${target} PUBLIC VANTOR_MAX_VERSION=${year})
        if(ARG_LIBRARIES)
            target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
        endif()
        if(ARG_INCLUDES)
            target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
        endif()
        if(ARG_SUFFIX)
            set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ${ARG_SUFFIX})
        endif()
        list(APPEND made ${target})
    endforeach()
    if(ARG_OUT_VAR)
        set(${ARG_OUT_VAR} ${made} PARENT_SCOPE)
    endif()
endfunction()

# vantor_add_tests(<name> [OWN_DISPLAY] SOURCES ... LIBRARIES ...)
# One test program per module folder; every GoogleTest case becomes its own CTest entry. OWN_DISPLAY runs each case
# on an X display of its own, for what a shared display would let other test programs disturb.
function(vantor_add_tests name)
    cmake_parse_arguments(ARG "OWN_DISPLAY" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
    if(ARG_OWN_DISPLAY)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/own-display.sh)
    endif()
    # Each test starts from the fresh registry, kept in memory only (the stand-in keeps it in a file otherwise): a
    # property of its own, as a list in one property's value would not reach the tests whole. An empty ENVIRONMENT is
    # left out, for the discovery would drop its value and take the next property's name for it.
    set(properties TIMEOUT 120 ENVIRONMENT_MODIFICATION "WINAPI_STANDIN_REGISTRY=set:")
    if(VANTOR_TEST_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${VANTOR_TEST_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# vantor_area(<library> <area> [DEPENDS <area> ...] [LIBRARIES <lib> ...])
# A stand-in library made of areas: every .cpp under src/<area>/ of the current folder becomes the
# object library <library>_<area>, and every .cpp under tests/<area>/ a test program
# <TestPrefix><Area>Tests linking that area and the areas it DEPENDS on (list every area whose code
# it calls, directly or not). Areas without sources are skipped. The object libraries made are
# appended to <library>_AREA_TARGETS in the caller's scope, for the one shared library made of them.
function(vantor_area library test_prefix area)
    cmake_parse_arguments(ARG "" "" "DEPENDS;LIBRARIES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/${area}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target ${library}_${area})
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${target} PUBLIC Threads::Threads ${ARG_LIBRARIES})
    set(deps)
    foreach(dep IN LISTS ARG_DEPENDS)
        if(TARGET ${library}_${dep})
            list(APPEND deps ${library}_${dep})
        endif()
    endforeach()
    target_link_libraries(${target} PUBLIC ${deps})

    file(GLOB_RECURSE tests CONFIGURE_DEPENDS tests/${area}/*.cpp)
    if(tests)
        string(SUBSTRING ${area} 0 1 first)
        string(TOUPPER ${first} first)
        string(SUBSTRING ${area} 1 -1 rest)
        vantor_add_tests(${test_prefix}${first}${rest}Tests SOURCES ${tests} LIBRARIES ${target} ${deps})
    endif()
    set(${library}_AREA_TARGETS ${${library}_AREA_TARGETS} ${target} PARENT_SCOPE)
endfunction()

# Plug-in files (loader stubs and plug-in libraries) are placed here, where the headless host loads them.
set(VANTOR_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins)
file(MAKE_DIRECTORY ${VANTOR_PLUGIN_DIR})
