# Installing (cmake --install, make install PREFIX=...) and the Debian package (make package).
#
# The tree: bin/varkel-report; with the windows bin/varkel, the desktop entry, the program's
# icon (also the icon of its files) and the MIME type of .varkel files, so that the program
# shows in the desktop's menu and a double-click on an input file opens it; the manual pages;
# share/doc/varkel with the copyright, the changelog and the README.
#
# The package holds the same tree under /usr. It needs no maintainer scripts: the desktop,
# MIME and icon caches are refreshed by the triggers that desktop-file-utils, shared-mime-info
# and hicolor-icon-theme set on their folders, wherever those packages are installed.

include(GNUInstallDirs)

set(VARKEL_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(VARKEL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/varkel) # the package's name, lower case
set(VARKEL_MIME_TYPE application/x-varkel-pool)

install(TARGETS varkel-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VARKEL_MAN_PAGES varkel-report.1)
if(VARKEL_APP)
    install(TARGETS varkel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND VARKEL_MAN_PAGES varkel.1)
    install(FILES ${VARKEL_PACKAGING}/varkel.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    install(FILES ${VARKEL_PACKAGING}/varkel-mime.xml
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME varkel.xml)
    set(icons ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable)
    set(icon ${PROJECT_SOURCE_DIR}/src/app/pictures/input-icon.svg)
    install(FILES ${icon} DESTINATION ${icons}/apps RENAME varkel.svg)
    string(REPLACE "/" "-" mime_icon ${VARKEL_MIME_TYPE})
    install(FILES ${icon} DESTINATION ${icons}/mimetypes RENAME ${mime_icon}.svg)
endif()

# Manual pages and the changelog compressed as Debian wants them: gzip -9, no name or time
# stamp inside, so that two builds give the same bytes.
find_program(VARKEL_GZIP gzip REQUIRED)
configure_file(${VARKEL_PACKAGING}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(sources ${CMAKE_BINARY_DIR}/packaging/changelog)
foreach(page IN LISTS VARKEL_MAN_PAGES)
    list(APPEND sources ${VARKEL_PACKAGING}/${page})
endforeach()
set(compressed)
foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_BINARY_DIR}/packaging/gz/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       COMMAND ${VARKEL_GZIP} -9nf ${copy}
                       DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${copy}.gz)
endforeach()
list(POP_FRONT compressed changelog_gz)
add_custom_target(varkel-docs ALL DEPENDS ${changelog_gz} ${compressed})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VARKEL_PACKAGING}/copyright ${changelog_gz} ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${VARKEL_DOC_DIR})

# The Debian package: cpack -G DEB in the build folder (make package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varkel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varkel 开发组")
set(CPACK_PACKAGE_CONTACT "Varkel 开发组 <varkel@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculation books for reinforced-concrete water pools")
set(CPACK_PACKAGE_DESCRIPTION
    "From a rectangular pool's dimensions, slab and wall thicknesses, soil cover,
roof load, soil data, columns and ground water, the program writes a
calculation book in Chinese: every formula, then the formula with the numbers
put in, then its result. It checks bearing, overall and local anti-floating,
wall loads and wall bending moments and, when asked for, designs the walls'
reinforcement and checks their crack width (section 六).

The package holds the desktop program (varkel) with its menu entry and the
file type of its saved input sets (.varkel), and varkel-report, which writes
the same books from the command line, one pool or a table of them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # varkel_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link, found by dpkg-shlibdeps; besides them, what they load at run
# time: Qt's platform plugins (the window system), Qt's Chinese texts for its dialogs and
# the fonts the book's faces fall back to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-zenhei")
include(CPack)
