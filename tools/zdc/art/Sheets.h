// Packs pictures into sheets (bitmap files holding many pictures as
// sub-rectangles) and encodes each sheet in the game's bitmap layouts: the
// packed palettised layout when it has at most 256 colours, else plain.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "art/Image.h"
#include "sprite/CollectionFormat.h"

// Every transparent picture is keyed with this colour.
constexpr uint32_t kSheetKey = 0xFF00FF;

struct SheetPicture {
    std::string name;
    std::string sheet;
    Image image;
};

struct EncodedFile {
    std::string name;  // file name inside Data, e.g. "Menu.bmp"
    std::vector<uint8_t> bytes;
    bool packed = false;
    int width = 0, height = 0;
};

// The 16-bit pixels of an image as the sheets store them: alpha below 128
// becomes the key colour, other pixels are made opaque over `matte`, and an
// opaque pixel that would equal the key is nudged off it.
// With exact, pixels keep their colour even when it equals the key (for
// bitmaps whose key colour is part of the art, such as the fonts' ground).
std::vector<uint16_t> ToRgb565(const Image& image, uint32_t key, uint32_t matte,
                               bool exact = false);

// Encodes an image as a bitmap file (packed when it has at most 256
// colours). False when the writer refuses it.
bool EncodeImage(const Image& image, uint32_t key, EncodedFile* out, bool exact = false);

// Lays the pictures out in sheets ("<sheet>.bmp", "<sheet>2.bmp", ... for
// sheets taller than the limit) and returns each picture's record.
bool BuildSheets(const std::vector<SheetPicture>& pictures,
                 const std::map<std::string, int>& sheetWidths, std::vector<EncodedFile>* files,
                 std::map<std::string, PictureDesc>* records, std::string* error);
