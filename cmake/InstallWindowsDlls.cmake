# Run by `cmake --install` for the MinGW build: copies every DLL that the installed programs and
# Qt plugins import, directly or through another DLL, from ZOFTP_DLL_DIRS next to the programs,
# and strips them and the plugins of debug information (the MinGW C++ runtime carries 23 MB of
# it). The DLLs found in none of those folders are Windows' own.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${ZOFTP_OBJDUMP})

# file(INSTALL) puts DESTDIR in front of its destination itself; the files are read and stripped
# where they really are
set(bin "${CMAKE_INSTALL_PREFIX}/${ZOFTP_BIN_DIR}")
set(staged_bin "$ENV{DESTDIR}${bin}")

# CMake looks for an imported DLL under its name in lower case, as Windows compares names: on the
# build machine's file system Qt6Core.dll is not qt6core.dll. It searches a folder of lower-case
# links to the DLLs of ZOFTP_DLL_DIRS instead (the first folder wins, as on Windows' search path),
# and each DLL is installed from the link's target, under its own name.
set(lower_case_dir "${ZOFTP_BUILD_DIR}/windows-dll-names")
file(REMOVE_RECURSE ${lower_case_dir})
file(MAKE_DIRECTORY ${lower_case_dir})
foreach(dir IN LISTS ZOFTP_DLL_DIRS)
    file(GLOB dir_dlls "${dir}/*.dll")
    foreach(dll IN LISTS dir_dlls)
        get_filename_component(name ${dll} NAME)
        string(TOLOWER ${name} name)
        if(NOT EXISTS ${lower_case_dir}/${name})
            file(CREATE_LINK ${dll} ${lower_case_dir}/${name} SYMBOLIC)
        endif()
    endforeach()
endforeach()

file(GLOB plugins "${staged_bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${staged_bin}/zoftp.exe ${staged_bin}/zoftp-cli.exe
    LIBRARIES ${plugins}
    DIRECTORIES ${lower_case_dir}
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR system_dlls)
list(SORT system_dlls)
string(REPLACE ";" " " system_dlls "${system_dlls}")
message(STATUS "Windows' own DLLs, not installed: ${system_dlls}")

set(stripped_files ${plugins})
foreach(link IN LISTS dlls)
    file(REAL_PATH ${link} dll)
    file(INSTALL ${dll} DESTINATION ${bin})
    get_filename_component(name ${dll} NAME)
    list(APPEND stripped_files ${staged_bin}/${name})
endforeach()
foreach(file IN LISTS stripped_files)
    execute_process(COMMAND ${ZOFTP_STRIP} --strip-unneeded ${file} RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "could not strip ${file}")
    endif()
endforeach()
