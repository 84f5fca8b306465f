# What `cmake --install` puts where, and the packages CPack makes of it: a Debian package on
# Linux (cpack -G DEB), an installer on Windows (see WindowsPackaging.cmake).
include(GNUInstallDirs)

set(ZOFTP_MAINTAINER "Zo FTP Client developers <zoftp@corvane.example>")
set(ZOFTP_SUMMARY "maintenance tool for Zo broadcast video test instruments")
set(ZOFTP_DESCRIPTION
"A desktop window and a command-line tool that manage the files of Zo test
instruments over FTP: fetch the newest software release from the maker's web
server and install it on an instrument, fetch and delete screen dumps, list
report folders, and, in manufacturing mode, fetch and replace the
instrument's configuration file.")

if(MSVC)
    # the DLLs they load are gathered from this set (WindowsPackaging.cmake)
    install(TARGETS zoftp zoftp-cli
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        RUNTIME_DEPENDENCY_SET zoftp_runtime)
else()
    install(TARGETS zoftp zoftp-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_PACKAGE_NAME zoftp)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${ZOFTP_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION ${ZOFTP_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${ZOFTP_MAINTAINER})
set(CPACK_STRIP_FILES ON)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
else()
    set(ZOFTP_DEB_RELEASE 1)
    set(ZOFTP_DEB_VERSION ${PROJECT_VERSION}-${ZOFTP_DEB_RELEASE})
    find_program(ZOFTP_GZIP gzip REQUIRED)

    install(FILES packaging/linux/zoftp.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(FILES README.md packaging/linux/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

    # manual pages and the package's changelog carry the version, and are installed gzipped
    # (-n: no time stamp, so the same sources give the same package)
    set(ZOFTP_GZIPPED)
    foreach(source IN ITEMS zoftp.1 zoftp-cli.1 changelog.Debian)
        set(configured ${PROJECT_BINARY_DIR}/packaging/${source})
        if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/linux/${source}.in)
            configure_file(packaging/linux/${source}.in ${configured} @ONLY)
        else()
            configure_file(packaging/linux/${source} ${configured} @ONLY)
        endif()
        add_custom_command(OUTPUT ${configured}.gz
            COMMAND ${ZOFTP_GZIP} -9 -n -f -k ${configured}
            DEPENDS ${configured}
            VERBATIM)
        list(APPEND ZOFTP_GZIPPED ${configured}.gz)
    endforeach()
    add_custom_target(zoftp_gzipped_docs ALL DEPENDS ${ZOFTP_GZIPPED})
    install(FILES ${PROJECT_BINARY_DIR}/packaging/zoftp.1.gz
                  ${PROJECT_BINARY_DIR}/packaging/zoftp-cli.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_PACKAGE_NAME zoftp)
    set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZOFTP_DEB_RELEASE})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZOFTP_MAINTAINER})
    set(CPACK_DEBIAN_PACKAGE_SECTION net)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Depends: from the shared libraries the programs really load
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
endif()

include(CPack)
