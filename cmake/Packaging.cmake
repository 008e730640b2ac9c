# Installing the game (cmake --install) and its Debian package (cpack -G DEB):
# the program, the content of the built Data folder, the desktop entry, the
# AppStream metainfo, the icons and the manual page; and the tests that
# check what gets installed.
#
# Installed, under the prefix:
#   bin/zarnoth
#   share/zarnoth/Data/...                      what zdc built (never a player's file)
#   share/applications/<id>.desktop
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<n>x<n>/apps/<id>.png   n = 16, 32, 48, 64, 128, 256
#   share/man/man6/zarnoth.6.gz
#   share/doc/zarnoth/copyright
# The icons are the player's ship from the built collection (zdc icons); its
# 64 px picture is also compiled into the SDL backend as the window's icon.
include(GNUInstallDirs)

# One id for the desktop entry, the metainfo and the icons.
set(ZARNOTH_APP_ID io.github.zarnoth.Zarnoth)
set(ZARNOTH_RELEASE_DATE 2026-12-18)  # of PROJECT_VERSION
set(ZARNOTH_HOMEPAGE https://zarnoth.invalid/)

if(NOT TARGET zarnoth OR NOT TARGET zdc)
  return()
endif()

# --- icons ---------------------------------------------------------------
set(ZARNOTH_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ZARNOTH_SMALL_ICON ${CMAKE_SOURCE_DIR}/assets/icons/fighter16.pix)
set(ZARNOTH_ICONS ${ZARNOTH_ICON_DIR}/WindowIcon.h)
foreach(size 16 32 48 64 128 256)
  list(APPEND ZARNOTH_ICONS ${ZARNOTH_ICON_DIR}/hicolor/${size}x${size}/apps/${ZARNOTH_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${ZARNOTH_ICONS}
  COMMAND zdc icons ${ZARNOTH_GAME_DIR}/Data ${ZARNOTH_ICON_DIR} --name ${ZARNOTH_APP_ID}
          --small ${ZARNOTH_SMALL_ICON} --header ${ZARNOTH_ICON_DIR}/WindowIcon.h
  DEPENDS zdc zarnoth_data ${ZARNOTH_DATA_STAMP} ${ZARNOTH_SMALL_ICON}
  COMMENT "Making the program's icons from the player's ship"
  VERBATIM)
add_custom_target(zarnoth_icons ALL DEPENDS ${ZARNOTH_ICONS})
add_dependencies(zarnoth_sdl zarnoth_icons)
target_include_directories(zarnoth_sdl PRIVATE ${ZARNOTH_ICON_DIR})

# --- the files with the version and folders in them ----------------------
set(ZARNOTH_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${ZARNOTH_APP_ID}.metainfo.xml.in
               ${ZARNOTH_PACKAGING_DIR}/${ZARNOTH_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zarnoth.6.in ${ZARNOTH_PACKAGING_DIR}/zarnoth.6 @ONLY)
# Without a name or time inside, so the same page gives the same bytes.
add_custom_command(
  OUTPUT ${ZARNOTH_PACKAGING_DIR}/zarnoth.6.gz
  COMMAND gzip -9 -n -f -k ${ZARNOTH_PACKAGING_DIR}/zarnoth.6
  DEPENDS ${ZARNOTH_PACKAGING_DIR}/zarnoth.6
  VERBATIM)
add_custom_target(zarnoth_manual ALL DEPENDS ${ZARNOTH_PACKAGING_DIR}/zarnoth.6.gz)

# --- install rules -----------------------------------------------------
install(TARGETS zarnoth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The Data folder in the build may also hold a player's files (the game
# writes them there when run from the build); only what zdc wrote, as its
# stamp lists it, is installed.
set(ZARNOTH_DATA_DEST ${CMAKE_INSTALL_DATADIR}/zarnoth/Data)
if(NOT IS_ABSOLUTE ${ZARNOTH_DATA_DEST})
  set(ZARNOTH_DATA_DEST "\${CMAKE_INSTALL_PREFIX}/${ZARNOTH_DATA_DEST}")
endif()
install(CODE "
  file(STRINGS [[${ZARNOTH_DATA_STAMP}]] zarnoth_data_files)
  list(TRANSFORM zarnoth_data_files PREPEND [[${ZARNOTH_GAME_DIR}/Data/]])
  file(INSTALL \${zarnoth_data_files} DESTINATION \"${ZARNOTH_DATA_DEST}\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
")

install(DIRECTORY ${ZARNOTH_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZARNOTH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZARNOTH_PACKAGING_DIR}/${ZARNOTH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZARNOTH_PACKAGING_DIR}/zarnoth.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zarnoth
        RENAME copyright)

# --- the Debian package --------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarnoth)
set(CPACK_PACKAGE_VENDOR "The Zarnoth project")
set(CPACK_PACKAGE_CONTACT "The Zarnoth project <zarnoth@zarnoth.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertically scrolling shoot-'em-up")
set(CPACK_PACKAGE_DESCRIPTION [[Fly a ship up through a series of stages, shooting down waves of enemies
and a boss at the end of each stage. Destroyed enemies drop capsules that
grow your gun along three lines of weapons, and energy, bombs, speed and
extra lives. A game can be left in the middle and continued later, and the
five best scores are kept with their players' names.]])
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZARNOTH_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zarnoth_<version>_<arch>.deb
# The libraries it needs, with their versions, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The program and the manual page name the folders this build was
# configured for: a Debian package wants -DCMAKE_INSTALL_PREFIX=/usr.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)

# --- tests of what gets installed ---------------------------------------
# The sanitizer builds install the same files; they leave these out.
if(BUILD_TESTING AND NOT ZARNOTH_SANITIZE)
  add_test(NAME PackageInstallValidates
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install.sh ${CMAKE_BINARY_DIR}
            ${ZARNOTH_APP_ID} ${PROJECT_VERSION} ${ZARNOTH_DATA_STAMP})
  add_test(NAME PackageDebianContents
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/deb.sh ${CMAKE_BINARY_DIR}
            ${ZARNOTH_APP_ID} ${PROJECT_VERSION} ${CPACK_PACKAGING_INSTALL_PREFIX})
  set_tests_properties(PackageInstallValidates PackageDebianContents PROPERTIES TIMEOUT 300)
endif()
