# The browser build (Emscripten): the web backend (src/platform/web), the
# program as a page (web/index.html, the wasm, its JavaScript and the
# content packed into one data file) and nothing else. scripts/web runs it;
# the content comes from a native build's Data folder (ZARNOTH_WEB_DATA).
#
# Threads are web workers sharing the wasm memory, so the page must be
# served cross-origin isolated (scripts/web --serve sets the two headers).
set(ZARNOTH_WEB_DATA "" CACHE PATH "A built Data folder (a native build's game/Data)")
set(ZARNOTH_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page goes")
if(NOT ZARNOTH_WEB_DATA OR NOT EXISTS "${ZARNOTH_WEB_DATA}/Shooting.gan")
  message(FATAL_ERROR "ZARNOTH_WEB_DATA must name a built Data folder (build/game/Data)")
endif()

file(GLOB ZARNOTH_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(zarnoth_web STATIC ${ZARNOTH_WEB_SOURCES})
target_link_libraries(zarnoth_web PUBLIC zarnoth_platform_shared Threads::Threads)

# The music travels as Ogg Vorbis (build-web/music, with music.json), decoded
# back into its waves by the page; everything else is packed as built.
find_program(ZARNOTH_OGGENC oggenc)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT ZARNOTH_OGGENC)
  message(FATAL_ERROR "The web build encodes its music with oggenc (Debian's vorbis-tools)")
endif()
set(ZARNOTH_WEB_PACKED ${CMAKE_BINARY_DIR}/packed-data)
add_custom_target(zarnoth_web_music ALL
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/pack-music.py ${ZARNOTH_WEB_DATA}
          ${ZARNOTH_WEB_PACKED} ${ZARNOTH_WEB_OUT}/music
  COMMENT "Splitting the Data folder: the music as Ogg Vorbis, the rest packed"
  VERBATIM)

set(ZARNOTH_WEB_JS ${CMAKE_SOURCE_DIR}/web/zarnoth-glue.js)
add_executable(zarnoth ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(zarnoth PRIVATE zarnoth_app zarnoth_web)
set_target_properties(zarnoth PROPERTIES ZARNOTH_BACKEND zarnoth_web
  RUNTIME_OUTPUT_DIRECTORY ${ZARNOTH_WEB_OUT} SUFFIX ".js"
  LINK_DEPENDS "${ZARNOTH_WEB_JS}")
add_dependencies(zarnoth zarnoth_web_music)
# The content sits at /zarnoth/Data (the music's waves written there by the
# page before main) beside the program (/zarnoth/zarnoth);
# the player's files in /user, kept in IndexedDB. Four workers are made
# before main: the sound's callback thread and its short starter threads
# start at once, never waiting for the browser to make a worker.
target_link_options(zarnoth PRIVATE
  "SHELL:--preload-file ${ZARNOTH_WEB_PACKED}@/zarnoth/Data"
  "SHELL:--pre-js ${ZARNOTH_WEB_JS}"
  -lidbfs.js
  "SHELL:-s PTHREAD_POOL_SIZE=4"
  "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s ENVIRONMENT=web,worker"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-s EXIT_RUNTIME=0")
add_custom_command(TARGET zarnoth POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${ZARNOTH_WEB_OUT}
  VERBATIM)
