# The include check, run by the build (cmake -P): every #include in src/
# must stay within what cmake/Layers.cmake lets its layer see, and only the
# platform backends may include SDL or the system's POSIX headers.
# Fails, naming each file and line, on the first build after such an
# include is written.
#
#   cmake -DSOURCE_DIR=<repo> -DSTAMP=<file> -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# Headers that mean an operating-system call; only src/platform/ uses them.
set(system_headers "unistd.h|fcntl.h|dirent.h|pthread.h|dlfcn.h|poll.h|termios.h|sys/[a-z_/]+\\.h")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.c)
set(faults "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^src/([a-z]+)/(([a-z]+)/)?" matched "${source}")
  set(layer ${CMAKE_MATCH_1})
  set(backend "")
  if(layer STREQUAL "platform" AND CMAKE_MATCH_3)
    set(backend ${CMAKE_MATCH_3})
  endif()
  if(NOT DEFINED ZARNOTH_LAYER_SEES_${layer})
    list(APPEND faults "${source}: the folder src/${layer}/ is not a layer in cmake/Layers.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    if(header MATCHES "\\.\\./")
      list(APPEND faults "${source}: includes ${header} by a relative path")
    elseif(header MATCHES "^SDL" AND NOT backend STREQUAL "sdl")
      list(APPEND faults "${source}: includes ${header} (only src/platform/sdl/ includes SDL)")
    elseif(header MATCHES "^(${system_headers})$" AND NOT layer STREQUAL "platform")
      list(APPEND faults "${source}: includes ${header} (operating-system calls belong in src/platform/)")
    elseif(quoted STREQUAL "\"" AND header MATCHES "^([a-z]+)/(([a-z]+)/)?")
      set(target ${CMAKE_MATCH_1})
      set(target_backend ${CMAKE_MATCH_3})
      if(NOT DEFINED ZARNOTH_LAYER_SEES_${target})
        continue()  # not one of ours (a tools/ or system header)
      endif()
      # A backend may include its own headers and those of the parts both
      # backends share (platform/common/, platform/posix/).
      set(shared_part OFF)
      if(backend AND target_backend MATCHES "^(common|posix)$")
        set(shared_part ON)
      endif()
      if(target STREQUAL "platform" AND target_backend AND NOT target_backend STREQUAL backend
         AND NOT shared_part)
        list(APPEND faults "${source}: includes ${header} (the game sees the platform only through platform/Platform.h)")
      elseif(backend AND NOT target STREQUAL "platform")
        list(APPEND faults "${source}: includes ${header} (a platform backend includes only platform/)")
      elseif(NOT target IN_LIST ZARNOTH_LAYER_SEES_${layer})
        list(APPEND faults "${source}: includes ${header}, but ${layer}/ is below ${target}/ (see cmake/Layers.cmake)")
      endif()
    endif()
  endforeach()
endforeach()

# Tests, tools, benchmarks and fuzzers reach shared code through the
# libraries they link (the test kit, the tools' libraries), never by a path.
file(GLOB_RECURSE others RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
foreach(source IN LISTS others)
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\./")
  foreach(line IN LISTS lines)
    list(APPEND faults "${source}: ${line} (include by a relative path)")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the layering:\n  ${text}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "layering checked\n")
endif()
