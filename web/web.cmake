# The browser build, with emscripten (tools/web.sh configures it). The libraries come from
# ORROWEN_WEB_PREFIX, built by tools/web/build_libs.sh; the window layer is the desktop's, with the
# browser's own font, full screen and frame loop files in place of fontconfig, Xlib and a blocking
# loop. Everything is built for wasm threads: the picture loader and its strips rasterise on
# threads of their own, as on the desktop.
if(NOT ORROWEN_WEB_PREFIX)
  message(FATAL_ERROR "set ORROWEN_WEB_PREFIX to the libraries built by tools/web/build_libs.sh")
endif()
set(P ${ORROWEN_WEB_PREFIX})
add_compile_options(-pthread)
add_link_options(-pthread)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(orrowen_engine STATIC ${ENGINE_SOURCES})
target_include_directories(orrowen_engine PUBLIC engine)

file(GLOB GAME_SOURCES CONFIGURE_DEPENDS shell/*.cpp story/*.cpp save/*.cpp ui/*.cpp shop/*.cpp ending/*.cpp)
add_library(orrowen_game STATIC ${GAME_SOURCES})
target_include_directories(orrowen_game PUBLIC ${CMAKE_SOURCE_DIR} ${P}/include)
target_link_libraries(orrowen_game PUBLIC orrowen_engine ${P}/lib/libsqlite3.a)
# The page's file system has the assets at /assets (see web/shell.html's packing in tools/web.sh).
target_compile_definitions(orrowen_game PUBLIC ORROWEN_SOURCE_ASSETS="/assets"
  ORROWEN_VERSION="${PROJECT_VERSION}" ORROWEN_SHOWN_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# The headless player under node: the real files of the machine (NODERAWFS), one .js file.
file(GLOB AUTOPLAY_SOURCES CONFIGURE_DEPENDS tools/autoplay/*.cpp)
add_executable(orrowen-autoplay ${AUTOPLAY_SOURCES})
target_link_libraries(orrowen-autoplay PRIVATE orrowen_game)
target_link_options(orrowen-autoplay PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=4MB --pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js)
set_target_properties(orrowen-autoplay PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_pre.js)

file(GLOB SDL_SOURCES CONFIGURE_DEPENDS engine/sdl/*.cpp)
list(FILTER SDL_SOURCES EXCLUDE REGEX "/(full_screen|font_files|platform)\\.cpp$")
add_library(orrowen_sdl STATIC ${SDL_SOURCES})
target_include_directories(orrowen_sdl PUBLIC engine/sdl ${P}/include/SDL2 ${P}/include)
target_compile_definitions(orrowen_sdl PUBLIC _REENTRANT)
target_link_libraries(orrowen_sdl PUBLIC orrowen_engine
  ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_mixer.a
  ${P}/lib/libharfbuzz.a ${P}/lib/libfreetype.a ${P}/lib/libvorbisfile.a ${P}/lib/libvorbis.a ${P}/lib/libogg.a
  ${P}/lib/libexpat.a ${P}/lib/libSDL2.a)

add_executable(orrowen shell/main/main.cpp shell/main/platform_main_web.cpp)
target_link_libraries(orrowen PRIVATE orrowen_sdl orrowen_game)
# The page (web/shell.html) and what it loads beside the game: index.data, the package of the
# assets and the cut-down font (ORROWEN_WEB_FONTS, made by tools/web/font_subset.py), which the page
# downloads with its progress bar before the game starts.
if(NOT ORROWEN_WEB_FONTS)
  message(FATAL_ERROR "set ORROWEN_WEB_FONTS to the folder of the cut-down fonts")
endif()
target_link_options(orrowen PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/story@/assets/story"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/text@/assets/text"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/pictures@/assets/pictures"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sound@/assets/sound"
  "SHELL:--preload-file ${ORROWEN_WEB_FONTS}@/fonts"
  "SHELL:--exclude-file *.py" "SHELL:--exclude-file *.md")
target_link_options(orrowen PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sINITIAL_MEMORY=128MB -sTOTAL_STACK=4MB
  -sPTHREAD_POOL_SIZE=12 -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_orrowen_persisted,_orrowen_where,_orrowen_text,_orrowen_composition
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=orrowen_sdl_helpers
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html)
set_target_properties(orrowen PROPERTIES SUFFIX ".html" OUTPUT_NAME index
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/library.js")
