// A sprite collection file as plain data: objects, their named animations,
// layers with three keyed tracks, and picture records, exactly as stored.
// The loader parses a file into this form before it builds sprites from it;
// the data compiler fills it from text and writes it (CollectionWriter.h),
// or reads a file into it to print it back as text.
//
// Every field keeps the value the file holds, so writing a read description
// gives the same bytes: presence and flag fields are raw 32-bit values
// (0 = absent / no, anything else = present / yes), and a sub-rectangle is
// present only when subRectFlag is exactly 1.
#pragma once

#include <cstdint>
#include <vector>

#include "util/String.h"

class InStream;

struct PictureDesc {
    int32_t present = 1;
    String bitmap;          // relative to the program folder, e.g. "Data\Ship.bmp"
    uint32_t colorKey = 0;  // 0x00RRGGBB
    int32_t transparent = 0;
    int32_t subRectFlag = 0;                           // 1: the four edges below follow in the file
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixels
};

struct PositionDesc {
    int32_t present = 1;
    float x = 0.0f, y = 0.0f;  // pixels from the animation's origin
};

struct OpacityDesc {
    int32_t present = 1;
    float value = 1.0f;  // 0 to 1
};

struct LayerDesc {
    int32_t present = 1;
    String name;
    std::vector<PictureDesc> pictures;
    std::vector<float> pictureTimes;  // seconds, ascending
    std::vector<PositionDesc> positions;
    std::vector<float> positionTimes;
    std::vector<OpacityDesc> opacities;
    std::vector<float> opacityTimes;
    int32_t loopPictures = 0;
    int32_t loopPositions = 0;
    int32_t interpolatePositions = 0;
    int32_t loopOpacity = 0;
    int32_t interpolateOpacity = 0;
};

struct AnimationDesc {
    String name;
    std::vector<LayerDesc> layers;
};

struct ObjectDesc {
    int32_t present = 1;
    String name;
    // In file order, duplicates included; loading keeps the first of a name.
    std::vector<AnimationDesc> animations;
};

struct CollectionDesc {
    std::vector<ObjectDesc> objects;
};

// The 24 characters at the start of every collection file, and its version.
inline constexpr char kCollectionMagic[] = "KESTROM_SPRITECOLLECTION";
inline constexpr int32_t kCollectionMagicLength = 24;
inline constexpr int32_t kCollectionVersion = 1;

enum class CollectionReadResult {
    Ok,
    BadHeader,   // magic length or magic wrong
    BadVersion,  // version not 1
    Malformed,   // ends early, or a count or string length is negative
};

// Parses a whole collection from the stream into *out (replaced; on any
// failure it is left empty). Reads only as far as the data reaches and
// allocates only for bytes actually read, so no count or length in the
// data can make it allocate more than the stream holds.
CollectionReadResult ReadCollection(InStream& in, CollectionDesc* out);
// Reads a collection file (a game path); false when it cannot be opened or
// is not a well-formed collection. Nothing is logged.
bool ReadCollectionFile(const String& path, CollectionDesc* out);
