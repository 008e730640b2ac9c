// Building blocks for the small sprite collections that tests, benchmarks
// and fuzz targets make: pictures cut from a bitmap, layers that hold one
// picture still, named animations and objects, a collection of empty
// entries, and bitmaps written with the game's BMP writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/BmpWriter.h"
#include "kit/Scratch.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"
#include "util/String.h"

// The whole of a bitmap (a game path, e.g. "Data\Ship.bmp").
PictureDesc Picture(const char* bitmap, uint32_t colorKey = 0, int32_t transparent = 0);

// The part of a bitmap between inclusive edges.
PictureDesc PicturePart(const char* bitmap, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, uint32_t colorKey = 0, int32_t transparent = 0);

// A layer showing `picture` from time 0 at (x, y). When `lasts` is above 0
// the picture is keyed once more at that time, so that an animation made of
// the layer lasts `lasts` seconds.
LayerDesc StillLayer(const char* name, const PictureDesc& picture, float x = 0.0f, float y = 0.0f,
                     float lasts = 0.0f);

// A still layer of the w x h pixels at the top left of `bitmap`.
LayerDesc CornerLayer(const char* name, const char* bitmap, int w, int h, float x = 0.0f,
                      float y = 0.0f, float lasts = 0.0f);

AnimationDesc MakeAnimation(const std::string& name, std::vector<LayerDesc> layers);

// A present object with no animations yet.
ObjectDesc MakeObject(const char* name);

// A collection of `entries` absent objects, for the caller to fill.
CollectionDesc EmptyCollection(size_t entries);

// Writes `pixels`, width x height RGB565 values with the top row first, as
// a BMP file of the given layout at `path` (native or game notation). False
// when the pixels do not match the size or the file cannot be written.
bool WriteBitmap(const String& path, int width, int height, const std::vector<uint16_t>& pixels,
                 BmpLayout layout = BmpLayout::Plain);

// Writes a width x height plain BMP of one RGB565 colour to a native path.
// False when it cannot be written.
bool WriteSolidBitmap(const std::string& path, int width, int height, uint16_t colour);

// Loads `desc` into `sprites`, whose cache must be set, with every picture
// cut from one white 64 x 64 bitmap named `bitmap`. The bitmap is written
// into a scratch folder of `where` for the load only: the folder is removed
// afterwards, as the cache holds the pixels from then on. False when the
// bitmap cannot be written or the collection does not load.
bool LoadOnWhiteBitmap(SpriteCollection& sprites, const CollectionDesc& desc,
                       const kit::ScratchSpec& where, const char* bitmap);
