# The browser build's programs (see web_libraries.cmake for its libraries).

# The game's page: index.html (from web/shell.html) with index.js, index.wasm, index.worker.js
# and index.data, the package of the assets and the cut-down font (ORROWEN_WEB_FONTS, made by
# tools/web/font_subset.py), which the page downloads with its progress bar before the game starts.
if(NOT ORROWEN_WEB_FONTS)
  message(FATAL_ERROR "set ORROWEN_WEB_FONTS to the folder of the cut-down fonts")
endif()
target_link_options(orrowen PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/story@/assets/story"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/text@/assets/text"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/pictures@/assets/pictures"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sound@/assets/sound"
  "SHELL:--preload-file ${ORROWEN_WEB_FONTS}@/fonts"
  "SHELL:--exclude-file *.py" "SHELL:--exclude-file *.md"
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sINITIAL_MEMORY=128MB -sTOTAL_STACK=4MB
  -sPTHREAD_POOL_SIZE=12 -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_orrowen_persisted,_orrowen_where,_orrowen_text,_orrowen_composition,_orrowen_window_size
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=orrowen_sdl_helpers
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html)
set_target_properties(orrowen PROPERTIES SUFFIX ".html" OUTPUT_NAME index
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/library.js")

# The headless player under node: the machine's own files (NODERAWFS), one .js file.
target_link_options(orrowen-autoplay PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1 -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=4MB --pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js)
set_target_properties(orrowen-autoplay PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_pre.js)
