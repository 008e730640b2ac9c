# Runs the include check over small trees, one per case, and expects it to
# pass or to fail naming the file. Guards the check itself: an include
# check that quietly accepts everything would let the layers rot.
#
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: "expect|file|line written into that file".
set(cases
  "pass|src/gfx/Fine.cpp|#include \"util/Log.h\""
  "pass|src/game/Fine.cpp|#include \"screens/Menu.h\""
  "pass|src/platform/sdl/Fine.cpp|#include <SDL.h>"
  "pass|src/platform/posix/Fine.cpp|#include <unistd.h>"
  "pass|src/platform/headless/Shared.cpp|#include \"platform/posix/PosixInternal.h\""
  "fail|src/game/Shared.cpp|#include \"platform/posix/PosixInternal.h\""
  "fail|src/platform/posix/Sdl.cpp|#include \"platform/sdl/SdlBackend.h\""
  "pass|src/platform/headless/Shared.cpp|#include \"platform/common/KeyNames.h\""
  "fail|src/game/Shared.cpp|#include \"platform/common/KeyNames.h\""
  "fail|src/platform/headless/Other.cpp|#include \"platform/sdl/SdlBackend.h\""
  "fail|src/gfx/Up.cpp|#include \"game/World.h\""
  "fail|src/screens/Up.h|#include \"app/GameApp.h\""
  "fail|src/util/Sdl.cpp|#include <SDL2/SDL.h>"
  "fail|src/game/Posix.cpp|#include <sys/stat.h>"
  "fail|src/game/Backend.cpp|#include \"platform/sdl/SdlBackend.h\""
  "fail|src/platform/headless/Game.cpp|#include \"util/Log.h\""
  "fail|src/newlayer/Unknown.cpp|#include \"util/Log.h\""
  "fail|tests/unit/Relative.cpp|#include \"../support/GameHarness.h\"")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expect)
  list(GET parts 1 file)
  list(GET parts 2 line)
  set(tree ${WORK_DIR}/case${index})
  math(EXPR index "${index} + 1")
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "// a case of the include check\n${line}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    list(APPEND failures "${file} (${line}) was refused:\n${out}")
  elseif(expect STREQUAL "fail" AND (result EQUAL 0 OR NOT out MATCHES "${file}"))
    list(APPEND failures "${file} (${line}) was not refused by name")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH cases count)
message(STATUS "include check: ${count} cases as expected")
