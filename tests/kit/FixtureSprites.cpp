// The sprite collection builders and the bitmap writers of the kit.
#include "kit/FixtureSprites.h"

#include <utility>

#include "util/Stream.h"

// Builds sprite descriptions from the inside out: pictures go into layers, layers into animations,
// and the caller adds those to objects in a collection. These steps touch no file. Pixels come
// from the bitmap writers, and LoadOnWhiteBitmap joins the two halves by writing a bitmap and then
// loading a description with the same scratch folder.
PictureDesc Picture(const char* bitmap, uint32_t colorKey, int32_t transparent) {
    PictureDesc picture;
    picture.bitmap = bitmap;
    picture.colorKey = colorKey;
    picture.transparent = transparent;
    return picture;
}

PictureDesc PicturePart(const char* bitmap, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, uint32_t colorKey, int32_t transparent) {
    PictureDesc picture = Picture(bitmap, colorKey, transparent);
    picture.subRectFlag = 1;
    picture.left = left;
    picture.top = top;
    picture.right = right;
    picture.bottom = bottom;
    return picture;
}

LayerDesc StillLayer(const char* name, const PictureDesc& picture, float x, float y, float lasts) {
    LayerDesc layer;
    layer.name = name;
    layer.pictures.push_back(picture);
    layer.pictureTimes.push_back(0.0f);
    // With lasts at 0.6 the keys are 0.0 and 0.6 with the same picture, so the image stays still.
    // Zero or a negative value leaves one key.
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

LayerDesc CornerLayer(const char* name, const char* bitmap, int w, int h, float x, float y,
                      float lasts) {
    // The edges are inclusive, so 24 x 28 pixels run from 0 to 23 and 0 to 27.
    return StillLayer(name, PicturePart(bitmap, 0, 0, w - 1, h - 1), x, y, lasts);
}

AnimationDesc MakeAnimation(const std::string& name, std::vector<LayerDesc> layers) {
    AnimationDesc animation;
    animation.name = name.c_str();
    animation.layers = std::move(layers);
    return animation;
}

ObjectDesc MakeObject(const char* name) {
    ObjectDesc object;
    object.name = name;
    return object;
}

CollectionDesc EmptyCollection(size_t entries) {
    CollectionDesc desc;
    desc.objects.resize(entries);
    for (ObjectDesc& object : desc.objects) {
        // Cleared by hand, as a new ObjectDesc counts as present.
        object.present = 0;
    }
    return desc;
}

bool WriteBitmap(const String& path, int width, int height, const std::vector<uint16_t>& pixels,
                 BmpLayout layout) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return false;
    }
    BmpImage image;
    image.pixels = pixels.data();
    image.width = width;
    image.height = height;
    image.pitch = width;
    FileOutStream out(path);
    const bool written = WriteBmp(out, image, layout);
    // Close stands first so that it runs even after a failed write; swapped, && would skip it.
    return out.Close() && written;
}

bool WriteSolidBitmap(const std::string& path, int width, int height, uint16_t colour) {
    // Checked before WriteBitmap does so, because the vector is sized from these values first.
    if (width <= 0 || height <= 0) {
        return false;
    }
    return WriteBitmap(String(path.c_str()), width, height,
                       std::vector<uint16_t>(static_cast<size_t>(width) * height, colour));
}

bool LoadOnWhiteBitmap(SpriteCollection& sprites, const CollectionDesc& desc,
                       const kit::ScratchSpec& where, const char* bitmap) {
    const kit::ScratchFolder folder(where);
    return folder.Made() && WriteSolidBitmap((folder.Path() / bitmap).string(), 64, 64, 0xFFFF) &&
           sprites.Load(desc, String(folder.Folder().c_str()));
}
