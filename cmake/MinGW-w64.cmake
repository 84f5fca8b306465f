# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the posix thread model,
# which std::thread and Qt need). Used by scripts/windows-deps for the libraries and by the
# windows-mingw preset for the programs; ZOFTP_WINDOWS_DEPS names the libraries' folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZOFTP_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOFTP_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOFTP_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZOFTP_MINGW}-windres)
set(CMAKE_AR ${ZOFTP_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZOFTP_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${ZOFTP_MINGW}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP ${ZOFTP_MINGW}-strip CACHE FILEPATH "")

if(NOT ZOFTP_WINDOWS_DEPS AND DEFINED ENV{ZOFTP_WINDOWS_DEPS})
    set(ZOFTP_WINDOWS_DEPS $ENV{ZOFTP_WINDOWS_DEPS})
endif()
# try_compile projects see the same folder
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZOFTP_WINDOWS_DEPS)

# headers, libraries and CMake packages only from the libraries' folder and the MinGW sysroot;
# programs (moc, windres, makensis) from the build machine
set(CMAKE_FIND_ROOT_PATH ${ZOFTP_WINDOWS_DEPS} /usr/${ZOFTP_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
