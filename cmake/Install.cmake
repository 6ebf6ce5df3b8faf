# Installing the game to FHS places (PREFIX/bin/vilarejo, its scenes and assets in
# PREFIX/share/vilarejo, the desktop entry, icons and AppStream metainfo where desktops look)
# and packaging it as a .deb with CPack (`make install PREFIX=...`, `make package`).
install(TARGETS vilarejo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenes assets DESTINATION ${VILAREJO_INSTALL_DATADIR})
install(FILES packaging/${VILAREJO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VILAREJO_GENERATED}/${VILAREJO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/icons/${VILAREJO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES packaging/icons/${size}/${VILAREJO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual's page (with this version) and the changelog, compressed as Debian keeps them:
# gzip -9 without a name or time stamp, so the same sources give the same bytes.
configure_file(packaging/vilarejo.6 ${VILAREJO_GENERATED}/vilarejo.6 @ONLY)
set(VILAREJO_DOCS)
foreach(doc ${VILAREJO_GENERATED}/vilarejo.6 ${CMAKE_SOURCE_DIR}/packaging/changelog)
    get_filename_component(name ${doc} NAME)
    add_custom_command(OUTPUT ${VILAREJO_GENERATED}/${name}.gz
                       COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${doc} ${VILAREJO_GENERATED}/${name}.gz
                       DEPENDS ${doc} VERBATIM)
    list(APPEND VILAREJO_DOCS ${VILAREJO_GENERATED}/${name}.gz)
endforeach()
add_custom_target(vilarejo_docs ALL DEPENDS ${VILAREJO_DOCS})
install(FILES ${VILAREJO_GENERATED}/vilarejo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VILAREJO_GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: everything above under /usr (the executable in /usr/games); the libraries it links
# come in as dependencies found by dpkg-shlibdeps, and the font, the GL drivers and the EGL it
# draws with by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vilarejo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vilarejo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "open-world driving and life game in a small Brazilian town")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Walk, ride the motorbike and drive a car through a small Brazilian
town, take paid jobs (motorbike deliveries, freight, ride-hailing, gas
deliveries) and spend the earnings in its showroom, workshop and shops.
A GPS finds the way and traffic stops at the lights. The game shows adverts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vilarejo developers <dev@vilarejo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens libEGL and libGL (the GL vendor-neutral dispatch) when it runs, so they are
# named here: the linker never sees them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's executable is /usr/games/vilarejo, where Debian keeps games.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebGamesLayout.cmake)
include(CPack)
