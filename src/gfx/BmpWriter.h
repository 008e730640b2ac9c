// Writers for the two bitmap layouts the loader reads: the plain layout (an
// ordinary bottom-up 16-bit BI_BITFIELDS RGB565 BMP that other programs
// open) and the game's packed palettised layout (at most 256 colours, index
// stream stored plainly or compressed with runs, back-references and
// literals). Used by the data compiler; files round-trip through
// Surface::LoadFromBmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/Surface.h"

class OutStream;  // util/Stream.h

enum class BmpLayout {
    Plain,    // 16-bit RGB565 pixels
    Indexed,  // palette + one index byte per pixel slot, stored plainly
    Packed,   // palette + compressed index stream
};

// The pixels to write: width x height RGB565 values; row y (from the top)
// starts at pixels + y x pitch, so a negative pitch walks bottom-up memory.
struct BmpImage {
    const uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// The rows of a surface as a BmpImage (valid while the surface is unchanged).
BmpImage ImageOf(const Surface& surface);

// Encodes the image. False when the size is not 1..4096 in both directions,
// or, for Indexed and Packed, when it has more than 256 colours.
bool EncodeBmp(const BmpImage& image, BmpLayout layout, std::vector<uint8_t>* bytes);
// Encodes and writes; false also when the stream takes fewer bytes.
bool WriteBmp(OutStream& out, const BmpImage& image, BmpLayout layout);

// The index-stream compressor on its own: commands 0x00 n <n bytes>
// (literal), 0x01 d n (copy n bytes from d back, may overlap), c v (c = 2..255
// copies of v).
std::vector<uint8_t> PackIndices(const uint8_t* indices, size_t count);
