# Windows: the Qt runtime and the other DLLs next to the programs in the install tree, and an
# NSIS installer with a start-menu shortcut, the program's icon and an uninstaller.

if(MINGW)
    # Cross-built with MinGW-w64 (the windows-mingw preset): the Qt plugins the window loads
    # (the windows platform, the Windows styles) from the libraries' folder, then every DLL that
    # the programs and those plugins import, found by reading their import tables, from the
    # libraries' folder and the MinGW runtime; Windows' own DLLs stay out.
    set(ZOFTP_QT_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
    foreach(plugin IN LISTS ZOFTP_QT_PLUGINS)
        get_filename_component(plugin_dir ${plugin} DIRECTORY)
        install(FILES ${ZOFTP_WINDOWS_DEPS}/plugins/${plugin}
            DESTINATION ${CMAKE_INSTALL_BINDIR}/${plugin_dir})
    endforeach()
    install(CODE "
        set(ZOFTP_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
        set(ZOFTP_BUILD_DIR \"${PROJECT_BINARY_DIR}\")
        set(ZOFTP_DLL_DIRS \"${ZOFTP_WINDOWS_DLL_DIRS}\")
        set(ZOFTP_OBJDUMP \"${CMAKE_OBJDUMP}\")
        set(ZOFTP_STRIP \"${CMAKE_STRIP}\")
        include(\"${CMAKE_CURRENT_LIST_DIR}/InstallWindowsDlls.cmake\")")
    # a 64-bit installer, from the amd64 stubs and plugins Debian's makensis ships: it needs no
    # 32-bit layer of Windows (nor of Wine), and its uninstall entry is in the registry's 64-bit
    # view, beside the 64-bit program it installs
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
else()
    # Visual Studio with vcpkg (not built on the project's machines, see docs/windows.md): Qt's
    # deployment (windeployqt underneath), libcurl, libzip and what they load from the programs'
    # imports, and the Visual C++ runtime
    if(Qt6_VERSION VERSION_LESS 6.5)
        qt_generate_deploy_app_script(TARGET zoftp NO_UNSUPPORTED_PLATFORM_ERROR
            FILENAME_VARIABLE ZOFTP_DEPLOY_SCRIPT)
    else()
        qt_generate_deploy_app_script(TARGET zoftp NO_TRANSLATIONS NO_UNSUPPORTED_PLATFORM_ERROR
            OUTPUT_SCRIPT ZOFTP_DEPLOY_SCRIPT)
    endif()
    install(SCRIPT ${ZOFTP_DEPLOY_SCRIPT})
    install(RUNTIME_DEPENDENCY_SET zoftp_runtime
        DESTINATION ${CMAKE_INSTALL_BINDIR}
        PRE_EXCLUDE_REGEXES "api-ms-.*" "ext-ms-.*"
        POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
        DIRECTORIES $<TARGET_FILE_DIR:zoftp>
                    "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
    include(InstallRequiredSystemLibraries)
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zo FTP Client")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "ZoFtpClient")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Zo FTP Client ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Zo FTP Client")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/zoftp.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/zoftp.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\zoftp.exe")
# the start-menu shortcut: bin\zoftp.exe, named after the product
set(CPACK_PACKAGE_EXECUTABLES zoftp "Zo FTP Client")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
# its start-menu folder is named after the product, as its folder is: one name across updates
# (NSIS's backquotes: CPack writes double quotes into its configuration unescaped)
string(APPEND CPACK_NSIS_DEFINES "\n!define MUI_STARTMENUPAGE_DEFAULTFOLDER `Zo FTP Client`")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
