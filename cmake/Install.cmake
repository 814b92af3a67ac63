# The installed program: executables in bin/, the templates and the sample skin in
# share/paltrune/; on Linux also the icon in the hicolor theme, a desktop entry with the skin
# zip's MIME type, a manual page for the command line made from its own help and the copyright
# file, which `cpack -G DEB` packs; on Windows the licence beside bin/ (scripts/make-installer.sh
# adds the third-party notices and packs the setup program).
include(GNUInstallDirs)

set(paltrune_programs paltrune-cli)
if(PALTRUNE_GUI)
    list(APPEND paltrune_programs paltrune)
endif()
install(TARGETS ${paltrune_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/templates/ DESTINATION ${CMAKE_INSTALL_DATADIR}/paltrune/templates)
# Only the sample skin: other skins made in the build's app folder are no part of the program.
install(DIRECTORY ${PALTRUNE_APP_DIR}/archive/ DESTINATION ${CMAKE_INSTALL_DATADIR}/paltrune/archive
    FILES_MATCHING PATTERN "${PALTRUNE_SAMPLE_SKIN}??.*")

if(WIN32)
    install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    return()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/resources/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/paltrune)
foreach(size 16 32 128)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/paltrune${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME paltrune.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/paltrune.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/paltrune-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME paltrune.xml)

find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(manual ${CMAKE_BINARY_DIR}/paltrune-cli.1)
    add_custom_command(OUTPUT ${manual}
        COMMAND ${HELP2MAN} --no-info --no-discard-stderr
            --name "skins for the BE300 handheld, from the command line"
            --version-string ${PROJECT_VERSION} --output ${manual} $<TARGET_FILE:paltrune-cli>
        DEPENDS paltrune-cli
        COMMENT "Writing the manual page of paltrune-cli from its help"
        VERBATIM)
    add_custom_target(paltrune_manual ALL DEPENDS ${manual})
    install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: no manual page for paltrune-cli")
endif()

set(CPACK_PACKAGE_NAME paltrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skin studio for the BE300 handheld")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Paltrune developers <paltrune@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the executables link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libheif is opened, not linked (core/CMakeLists.txt), so dpkg-shlibdeps cannot see it: the
# package of the library built against, at least its version, as its shlibs file would ask.
if(LIBHEIF_SONAME)
    file(REAL_PATH "${LIBHEIF_LIBDIR}/${LIBHEIF_SONAME}" libheif_file)
    execute_process(COMMAND dpkg-query -S "${libheif_file}"
        OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND owner MATCHES "^([^:, ]+)")
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1} (>= ${LIBHEIF_VERSION})")
    else()
        message(WARNING "libheif: no Debian package holds ${libheif_file}; "
            "a .deb made here will not depend on it")
    endif()
endif()
# The contact sheet sets its labels in DejaVu Sans; without it, in the bitmap font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-dejavu-core")
include(CPack)
