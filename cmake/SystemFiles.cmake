# The files the build takes from Debian packages besides the libraries: the
# stb headers (image writing, TrueType rasterising) and the DejaVu faces the
# data compiler bakes the game's fonts from. Each is a cache variable, so a
# packager can point it elsewhere.

find_path(ZARNOTH_STB_DIR stb_image_write.h PATH_SUFFIXES stb
  DOC "Folder holding stb_image_write.h and stb_truetype.h")
if(NOT ZARNOTH_STB_DIR OR NOT EXISTS ${ZARNOTH_STB_DIR}/stb_truetype.h)
  message(FATAL_ERROR "The stb headers (stb_image_write.h, stb_truetype.h) were not found: "
                      "install the Debian package libstb-dev, or set ZARNOTH_STB_DIR.")
endif()

set(ZARNOTH_FONT_DIRS /usr/share/fonts /usr/local/share/fonts)
set(ZARNOTH_FONT_SUFFIXES truetype/dejavu dejavu TTF truetype)
find_file(ZARNOTH_FONT DejaVuSans.ttf PATHS ${ZARNOTH_FONT_DIRS}
  PATH_SUFFIXES ${ZARNOTH_FONT_SUFFIXES} NO_DEFAULT_PATH DOC "DejaVu Sans (the game's text)")
find_file(ZARNOTH_BOLD_FONT DejaVuSans-Bold.ttf PATHS ${ZARNOTH_FONT_DIRS}
  PATH_SUFFIXES ${ZARNOTH_FONT_SUFFIXES} NO_DEFAULT_PATH
  DOC "DejaVu Sans Bold (the game's display text)")
if(NOT ZARNOTH_FONT OR NOT ZARNOTH_BOLD_FONT)
  message(FATAL_ERROR "The DejaVu Sans fonts (DejaVuSans.ttf, DejaVuSans-Bold.ttf) were not found: "
                      "install the Debian package fonts-dejavu-core, or set ZARNOTH_FONT and "
                      "ZARNOTH_BOLD_FONT.")
endif()
