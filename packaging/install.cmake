# Installing the game like a desktop application, and the Debian package made from that.
#
#   cmake --install build --prefix /usr/local         (DESTDIR is honoured)
#   cd build && cpack -G DEB                          -> build/orrowen_<version>_<arch>.deb
#
# Installed tree (GNUInstallDirs):
#   bin/orrowen
#   share/orrowen/assets/{story,text,pictures,sound}
#   share/applications/org.orrowen.Orrowen.desktop
#   share/metainfo/org.orrowen.Orrowen.metainfo.xml
#   share/icons/hicolor/{scalable,16x16,...,256x256}/apps/orrowen.{svg,png}

include(GNUInstallDirs)

set(ORROWEN_APP_ID org.orrowen.Orrowen)
set(ORROWEN_ASSET_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/orrowen/assets)

# The installed game finds its assets from where its binary is, so the tree can be moved as a whole
# (a different prefix at install time, DESTDIR, a copy of the tree elsewhere).
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  file(RELATIVE_PATH ORROWEN_ASSETS_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/orrowen/assets")
else()
  file(RELATIVE_PATH ORROWEN_ASSETS_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ORROWEN_ASSET_INSTALL_DIR}")
endif()
set_property(SOURCE shell/asset_dir.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  ORROWEN_ASSETS_FROM_BIN="${ORROWEN_ASSETS_FROM_BIN}" ORROWEN_BUILD_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

install(TARGETS orrowen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only what the game reads: no notes or generator scripts that sit beside the assets.
install(DIRECTORY assets/story assets/text assets/pictures assets/sound
  DESTINATION ${ORROWEN_ASSET_INSTALL_DIR}
  PATTERN "README*" EXCLUDE
  PATTERN "*.md" EXCLUDE
  PATTERN "*.py" EXCLUDE
  PATTERN "__pycache__" EXCLUDE)

install(FILES packaging/${ORROWEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${ORROWEN_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ORROWEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ORROWEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES packaging/orrowen.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES packaging/icons/orrowen-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orrowen.png)
endforeach()

# The Debian package.
set(CPACK_PACKAGE_NAME orrowen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orrowen developers")
set(CPACK_PACKAGE_CONTACT "Orrowen developers <orrowen@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual novel in Chinese about two days at a small game studio")
set(CPACK_PACKAGE_DESCRIPTION
  "An interview day and a first working day at a small game studio, told line by line over\n\
pictures of the places, with seven characters, music, sound and voice. Your answers change\n\
how six of them think of you and which way the day goes. Played with the mouse and the\n\
space bar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian 12's names for what the game loads at run time, with the versions dpkg-shlibdeps finds for
# the binary; the Chinese font is found through fontconfig, so no library would bring it in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0 (>= 2.26.0), libsdl2-ttf-2.0-0 (>= 2.0.18), libsdl2-mixer-2.0-0 (>= 2.6.0), \
libsdl2-image-2.0-0 (>= 2.6.0), libsqlite3-0 (>= 3.7.15), libfontconfig1 (>= 2.12.6), libexpat1 (>= 2.0.1), \
libx11-6, libxext6, libvorbisfile3 (>= 1.1.2), libzstd1 (>= 1.5.2), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libc6 (>= 2.35), fonts-noto-cjk")
include(CPack)
