# The source layers, bottom to top, and what each may include: the one
# table behind both the libraries' link lines and the include check.
#
# Each entry is "layer: the layers it builds on directly". A layer may
# include its own headers and those of every layer below it that it
# reaches through this table; nothing may include a layer above it.
# platform/ holds only the interface the backends implement; the backends
# (platform/sdl, platform/headless) may include platform/ and nothing else
# of the game.
set(ZARNOTH_LAYERS
  "platform:"
  "util:platform"
  "gfx:util"
  "state:util"
  "sound:util"
  "sprite:gfx"
  "font:gfx"
  "settings:util"
  "context:state,sound,sprite,font,settings"
  "screens:context"
  "game:screens"
  "app:game")

# ZARNOTH_LAYER_NAMES: the layers in order; ZARNOTH_LAYER_DEPS_<layer>: the
# layers it builds on directly; ZARNOTH_LAYER_SEES_<layer>: every layer it
# may include, itself first.
set(ZARNOTH_LAYER_NAMES "")
foreach(entry IN LISTS ZARNOTH_LAYERS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(REMOVE_AT parts 0)
  string(REPLACE "," ";" deps "${parts}")
  list(APPEND ZARNOTH_LAYER_NAMES ${layer})
  set(ZARNOTH_LAYER_DEPS_${layer} ${deps})
  set(sees ${layer})
  foreach(dep IN LISTS deps)
    if(NOT DEFINED ZARNOTH_LAYER_SEES_${dep})
      message(FATAL_ERROR "Layer ${layer} builds on ${dep}, which is not below it")
    endif()
    list(APPEND sees ${ZARNOTH_LAYER_SEES_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set(ZARNOTH_LAYER_SEES_${layer} ${sees})
endforeach()
