// Internal to the sprite loader: field reading for sprite records with one
// sticky failure flag, so a parse can read a whole record and ask once
// whether the data held it.
#pragma once

#include <cstdint>

#include "util/String.h"

class InStream;
struct PictureDesc;

class RecordReader {
public:
    explicit RecordReader(InStream& source) : in(source) {}

    // Each returns false, and marks the reader failed, when the stream ends
    // early; after a failure every read fails and leaves its target as it was.
    bool Int32(int32_t* value);
    bool Float(float* value);
    bool Bytes(void* buffer, int count);
    // A count of records that follow: negative counts fail.
    bool Count(int32_t* count);
    // A stream string: 32-bit length, then that many bytes. 0 gives an empty
    // string; a negative length fails. The bytes are read in bounded pieces,
    // so a length beyond the end of the data fails without a large
    // allocation.
    bool ReadString(String* text);

    bool Failed() const { return failed; }

private:
    InStream& in;
    bool failed = false;
};

// One picture record (bitmap name, colour key, transparent flag, the
// sub-rectangle flag and, when it is 1, the four edges); `present` is left
// as it is.
bool ReadPictureRecord(RecordReader& reader, PictureDesc* picture);
