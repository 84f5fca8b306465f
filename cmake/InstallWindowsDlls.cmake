# Run by `cmake --install` for the MinGW build: copies every DLL that the installed programs and
# Qt plugins import, directly or through another DLL, from ZOFTP_DLL_DIRS next to the programs,
# without debug information (the MinGW C++ runtime carries 23 MB of it). The DLLs found in none
# of those folders are Windows' own.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${ZOFTP_OBJDUMP})

set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZOFTP_BIN_DIR}")
file(GLOB plugins "${bin}/*/*.dll")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${bin}/zoftp.exe ${bin}/zoftp-cli.exe
    LIBRARIES ${plugins}
    DIRECTORIES ${ZOFTP_DLL_DIRS}
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR system_dlls)
list(SORT system_dlls)
string(REPLACE ";" " " system_dlls "${system_dlls}")
message(STATUS "Windows' own DLLs, not installed: ${system_dlls}")

foreach(dll IN LISTS dlls)
    file(INSTALL ${dll} DESTINATION ${bin})
    get_filename_component(name ${dll} NAME)
    execute_process(COMMAND ${ZOFTP_STRIP} --strip-unneeded ${bin}/${name}
        RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "could not strip ${bin}/${name}")
    endif()
endforeach()
