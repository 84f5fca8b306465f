# Cross-built for Windows (the windows-mingw preset): where the DLLs the programs load live on
# the build machine, for running the programs under Wine and for the installer.
#   ZOFTP_WINDOWS_DEPS       the libraries built by scripts/windows-deps (Qt, libcurl, libzip, zlib)
#   ZOFTP_WINDOWS_DLL_DIRS   its bin folder and the folders of the MinGW runtime DLLs
if(NOT ZOFTP_WINDOWS_DEPS AND DEFINED ENV{ZOFTP_WINDOWS_DEPS})
    set(ZOFTP_WINDOWS_DEPS $ENV{ZOFTP_WINDOWS_DEPS})
endif()
if(NOT IS_DIRECTORY "${ZOFTP_WINDOWS_DEPS}/bin")
    message(FATAL_ERROR "ZOFTP_WINDOWS_DEPS must name the folder scripts/windows-deps prints")
endif()

set(ZOFTP_WINDOWS_DLL_DIRS ${ZOFTP_WINDOWS_DEPS}/bin)
foreach(runtime_dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${runtime_path}")
        message(FATAL_ERROR "the MinGW runtime ${runtime_dll} is missing")
    endif()
    get_filename_component(runtime_dir ${runtime_path} DIRECTORY)
    get_filename_component(runtime_dir ${runtime_dir} REALPATH)
    list(APPEND ZOFTP_WINDOWS_DLL_DIRS ${runtime_dir})
endforeach()
list(REMOVE_DUPLICATES ZOFTP_WINDOWS_DLL_DIRS)
