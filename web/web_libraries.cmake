# The browser build's libraries: built for wasm by tools/web/build_libs.sh into ORROWEN_WEB_PREFIX,
# offered under the names the desktop's pkg-config lookups give them, so that the game's targets
# are the same for both. Everything is built for wasm threads: the picture loader and its strips
# rasterise on threads of their own, as on the desktop.
if(NOT ORROWEN_WEB_PREFIX)
  message(FATAL_ERROR "set ORROWEN_WEB_PREFIX to the libraries built by tools/web/build_libs.sh")
endif()
set(P ${ORROWEN_WEB_PREFIX})
add_compile_options(-pthread)
add_link_options(-pthread)

add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE INTERFACE ${P}/include)
target_link_libraries(PkgConfig::SQLITE INTERFACE ${P}/lib/libsqlite3.a)

add_library(PkgConfig::SDL INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL INTERFACE ${P}/include/SDL2 ${P}/include)
target_compile_definitions(PkgConfig::SDL INTERFACE _REENTRANT)
target_link_libraries(PkgConfig::SDL INTERFACE
  ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_mixer.a
  ${P}/lib/libharfbuzz.a ${P}/lib/libfreetype.a ${P}/lib/libvorbisfile.a ${P}/lib/libvorbis.a ${P}/lib/libogg.a
  ${P}/lib/libSDL2.a)

add_library(PkgConfig::EXPAT INTERFACE IMPORTED)
target_include_directories(PkgConfig::EXPAT INTERFACE ${P}/include)
target_link_libraries(PkgConfig::EXPAT INTERFACE ${P}/lib/libexpat.a)

# No X11 in a browser: full_screen_web.cpp uses the page's own full screen, and frames are shown
# through SDL's window surface (x11_frame_web.cpp).
add_library(PkgConfig::X11 INTERFACE IMPORTED)
add_library(PkgConfig::XEXT INTERFACE IMPORTED)

# The browser keeps no rasterised pictures between runs (its files live in memory): no zstd.
add_library(PkgConfig::ZSTD INTERFACE IMPORTED)
