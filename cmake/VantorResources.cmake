# vantor_add_resources(<target> [STRINGS <table>] [CSV <file>...] [BINARY <[type:]name> <file>...]
#                      [DIALOGS <resource script>...])
#
# Gives a shared library, module or program the resources that a Windows build would compile into it. At build time
# the resource generator (a tool of platform/winapi) writes a C++ source whose static initialiser registers the
# target with the Windows API stand-in and adds to it:
# - STRINGS: the string table, read by LoadStringW. The table is UTF-8 text with one "<id>,<text>" entry per line
#   (ids 0 to 65535, each once; the text runs to the end of the line, commas and blanks included; "\n", "\t" and "\\"
#   are a line break, a tab and a backslash). Empty lines and lines starting with "#" are skipped.
# - CSV: each file as a resource of type RT_RCDATA named by its file name ("Localization.csv").
# - BINARY: pairs of a resource name and a file; the name may carry a type before a colon ("FILE:IDR_INSTALLER_EXE"),
#   else the type is RT_RCDATA. Numbers are written "#10".
# - DIALOGS: resource scripts (.rc) whose DIALOGEX statements become the module's dialog templates, each with its
#   controls, as CreateDialogParamW and the parameter maps find them (the subset read is described in
#   platform/winapi/tools/DialogScript.h).
# Relative paths are taken from the calling folder. One call per target.
include_guard(GLOBAL)

function(vantor_add_resources target)
    cmake_parse_arguments(ARG "" "STRINGS" "CSV;BINARY;DIALOGS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vantor_add_resources(${target}): unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT TARGET ${target})
        message(FATAL_ERROR "vantor_add_resources: ${target} is not a target")
    endif()
    get_target_property(type ${target} TYPE)
    # A static library's registration object would be dropped by the linker unless something referenced it, and the
    # resources would silently be missing.
    if(NOT type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        message(FATAL_ERROR "vantor_add_resources(${target}): resources need a shared library, module or program")
    endif()
    get_target_property(done ${target} VANTOR_HAS_RESOURCES)
    if(done)
        message(FATAL_ERROR "vantor_add_resources(${target}): called twice; give all resources in one call")
    endif()
    set_target_properties(${target} PROPERTIES VANTOR_HAS_RESOURCES ON)

    set(arguments)
    set(inputs)
    if(ARG_STRINGS)
        get_filename_component(table ${ARG_STRINGS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND arguments --strings ${table})
        list(APPEND inputs ${table})
    endif()
    foreach(csv IN LISTS ARG_CSV)
        get_filename_component(file ${csv} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(name ${csv} NAME)
        list(APPEND arguments --resource "#10" ${name} ${file})
        list(APPEND inputs ${file})
    endforeach()
    list(LENGTH ARG_BINARY count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "vantor_add_resources(${target}): BINARY takes pairs of a name and a file")
    endif()
    while(ARG_BINARY)
        list(POP_FRONT ARG_BINARY name path)
        get_filename_component(file ${path} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        set(resourceType "#10")
        string(FIND "${name}" ":" colon)
        if(colon GREATER 0)
            string(SUBSTRING "${name}" 0 ${colon} resourceType)
            math(EXPR start "${colon} + 1")
            string(SUBSTRING "${name}" ${start} -1 name)
        endif()
        list(APPEND arguments --resource ${resourceType} ${name} ${file})
        list(APPEND inputs ${file})
    endwhile()

    foreach(script IN LISTS ARG_DIALOGS)
        get_filename_component(file ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND arguments --dialogs ${file})
        list(APPEND inputs ${file})
    endforeach()

    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND WinApiResourceGenerator ${output} $<TARGET_FILE_NAME:${target}> ${arguments}
        DEPENDS WinApiResourceGenerator ${inputs}
        COMMENT "Generating the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE winapi)
endfunction()
