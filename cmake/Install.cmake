# Installing: the program, its data folder, the desktop entry, the icon and the AppStream
# metainfo, laid out as on any Linux desktop; and the Debian package of all of it.
#   cmake --install build [--prefix /usr]       program in bin/, data in share/zorlith/
#   -DZL_GAMES_LAYOUT=ON                        Debian's games layout: games/, share/games/zorlith/
#   cd build && cpack -G DEB                    the .deb, its dependencies found from the program

include(GNUInstallDirs)

option(ZL_GAMES_LAYOUT "Install the program in games/ and its data in share/games/zorlith/" OFF)
if(ZL_GAMES_LAYOUT)
  set(ZL_INSTALL_BINDIR games)
  set(ZL_INSTALL_PKGDATADIR ${CMAKE_INSTALL_DATADIR}/games/zorlith)
else()
  set(ZL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(ZL_INSTALL_PKGDATADIR ${CMAKE_INSTALL_DATADIR}/zorlith)
endif()

# The program finds its data relative to its own folder, so a moved install still runs;
# failing that, in the build folder it was made in.
foreach(dir BINDIR PKGDATADIR)
  if(IS_ABSOLUTE "${ZL_INSTALL_${dir}}")
    set(zl_full_${dir} "${ZL_INSTALL_${dir}}")
  else()
    set(zl_full_${dir} "${CMAKE_INSTALL_PREFIX}/${ZL_INSTALL_${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH zl_installed_data "${zl_full_BINDIR}" "${zl_full_PKGDATADIR}")
target_compile_definitions(zl_screens PRIVATE
  ZL_INSTALLED_DATA="${zl_installed_data}" ZL_BUILD_FOLDER="${CMAKE_BINARY_DIR}")

install(TARGETS zorlith RUNTIME DESTINATION ${ZL_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/zorlith_data/gfx.jvd ${CMAKE_BINARY_DIR}/zorlith_data/sound.jvd ${CMAKE_BINARY_DIR}/zorlith_data/levels.jvd
        DESTINATION ${ZL_INSTALL_PKGDATADIR}/zorlith_data)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/org.zorlith.Zorlith.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/org.zorlith.Zorlith.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME zorlith)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Zorlith developers")
set(CPACK_PACKAGE_CONTACT "Zorlith developers <zorlith@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ball-shooter puzzle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links against, found by dpkg-shlibdeps; the GL and EGL
# drivers SDL opens at run time are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
