# Windows: the Qt runtime and the other DLLs next to the programs in the install tree, the
# Visual C++ runtime, and an NSIS installer with a start-menu shortcut and the program's icon.

# Qt's own deployment (windeployqt underneath): the Qt DLLs and the plugins the window loads
# (the windows platform, the styles, the image formats)
set(ZOFTP_DEPLOY_OPTIONS TARGET zoftp NO_TRANSLATIONS NO_UNSUPPORTED_PLATFORM_ERROR)
if(Qt6_VERSION VERSION_LESS 6.5)
    qt_generate_deploy_app_script(${ZOFTP_DEPLOY_OPTIONS} FILENAME_VARIABLE ZOFTP_DEPLOY_SCRIPT)
else()
    qt_generate_deploy_app_script(${ZOFTP_DEPLOY_OPTIONS} OUTPUT_SCRIPT ZOFTP_DEPLOY_SCRIPT)
endif()
install(SCRIPT ${ZOFTP_DEPLOY_SCRIPT})

# libcurl, libzip and what they load (zlib, bzip2, ...): found by reading the programs' imports,
# in the build's program folder (where vcpkg copies them) and vcpkg's bin folder
install(RUNTIME_DEPENDENCY_SET zoftp_runtime
    DESTINATION ${CMAKE_INSTALL_BINDIR}
    PRE_EXCLUDE_REGEXES "api-ms-.*" "ext-ms-.*"
    POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
    DIRECTORIES $<TARGET_FILE_DIR:zoftp>
                "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")

set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
include(InstallRequiredSystemLibraries)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zo FTP Client")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "ZoFtpClient")
set(CPACK_NSIS_PACKAGE_NAME "Zo FTP Client ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Zo FTP Client")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/zoftp.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/zoftp.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\zoftp.exe")
# the start-menu shortcut: bin\zoftp.exe, named after the product
set(CPACK_PACKAGE_EXECUTABLES zoftp "Zo FTP Client")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
