// Building blocks for the small sprite collections that tests, benchmarks
// and fuzz targets make: pictures cut from a bitmap, layers that hold one
// picture still, named animations and objects, a collection of empty
// entries, and solid bitmaps written with the game's BMP writer.
//
// Header only and free of the test framework, so that fuzz targets and
// benchmarks can include it without the test library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gfx/BmpWriter.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"
#include "util/String.h"

// The whole of a bitmap (a game path, e.g. "Data\Ship.bmp").
inline PictureDesc Picture(const char* bitmap, uint32_t colorKey = 0, int32_t transparent = 0) {
    PictureDesc picture;
    picture.bitmap = bitmap;
    picture.colorKey = colorKey;
    picture.transparent = transparent;
    return picture;
}

// The part of a bitmap between inclusive edges.
inline PictureDesc PicturePart(const char* bitmap, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, uint32_t colorKey = 0, int32_t transparent = 0) {
    PictureDesc picture = Picture(bitmap, colorKey, transparent);
    picture.subRectFlag = 1;
    picture.left = left;
    picture.top = top;
    picture.right = right;
    picture.bottom = bottom;
    return picture;
}

// A layer showing `picture` from time 0 at (x, y). When `lasts` is above 0
// the picture is keyed once more at that time, so that an animation made of
// the layer lasts `lasts` seconds.
inline LayerDesc StillLayer(const char* name, const PictureDesc& picture, float x = 0.0f,
                            float y = 0.0f, float lasts = 0.0f) {
    LayerDesc layer;
    layer.name = name;
    layer.pictures.push_back(picture);
    layer.pictureTimes.push_back(0.0f);
    if (lasts > 0.0f) {
        layer.pictures.push_back(picture);
        layer.pictureTimes.push_back(lasts);
    }
    PositionDesc position;
    position.x = x;
    position.y = y;
    layer.positions.push_back(position);
    layer.positionTimes.push_back(0.0f);
    return layer;
}

// A still layer of the w x h pixels at the top left of `bitmap`.
inline LayerDesc CornerLayer(const char* name, const char* bitmap, int w, int h, float x = 0.0f,
                             float y = 0.0f, float lasts = 0.0f) {
    return StillLayer(name, PicturePart(bitmap, 0, 0, w - 1, h - 1), x, y, lasts);
}

inline AnimationDesc MakeAnimation(const std::string& name, std::vector<LayerDesc> layers) {
    AnimationDesc animation;
    animation.name = name.c_str();
    animation.layers = std::move(layers);
    return animation;
}

// A present object with no animations yet.
inline ObjectDesc MakeObject(const char* name) {
    ObjectDesc object;
    object.name = name;
    return object;
}

// A collection of `entries` absent objects, for the caller to fill.
inline CollectionDesc EmptyCollection(size_t entries) {
    CollectionDesc desc;
    desc.objects.resize(entries);
    for (ObjectDesc& object : desc.objects) {
        object.present = 0;
    }
    return desc;
}

// Writes a width x height plain BMP of one RGB565 colour to a native path.
// False when it cannot be written.
inline bool WriteSolidBitmap(const std::string& path, int width, int height, uint16_t colour) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    BmpImage image;
    image.pixels = pixels.data();
    image.width = width;
    image.height = height;
    image.pitch = width;
    FileOutStream out(String(path.c_str()));
    const bool written = WriteBmp(out, image, BmpLayout::Plain);
    return out.Close() && written;
}

// Loads `desc` into `sprites`, whose cache must be set, with every picture
// cut from one white 64 x 64 bitmap named `bitmap`. The bitmap is written
// into `folder` for the load only: the folder is removed afterwards, as the
// cache holds the pixels from then on. False when the bitmap cannot be
// written or the collection does not load.
inline bool LoadOnWhiteBitmap(SpriteCollection& sprites, const CollectionDesc& desc,
                              const std::filesystem::path& folder, const char* bitmap) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool loaded = !error && WriteSolidBitmap((folder / bitmap).string(), 64, 64, 0xFFFF) &&
                        sprites.Load(desc, String((folder.string() + "/").c_str()));
    std::filesystem::remove_all(folder, error);
    return loaded;
}
