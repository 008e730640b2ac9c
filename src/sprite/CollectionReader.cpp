// Parsing of sprite records and whole collection files into their plain
// description; the one parser behind SpriteCollection::LoadFromFile,
// SpritePicture::ReadFromStream and the data compiler's dump.
#include <cstring>
#include <vector>

#include "sprite/CollectionFormat.h"
#include "sprite/RecordReader.h"
#include "util/Stream.h"

namespace {

// Strings are read in pieces of this size, so memory follows the bytes that
// actually arrive rather than the length a record claims.
constexpr int kStringPiece = 4096;

// A time list is stored as a count followed by that many 32-bit floats. Nothing is reserved from
// the count, so a count larger than the data fails at the first missing float after storing only
// the times that arrived.
bool ReadTimes(RecordReader& r, std::vector<float>* times) {
    int32_t count = 0;
    if (!r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        float t = 0.0f;
        if (!r.Float(&t)) {
            return false;
        }
        times->push_back(t);
    }
    return true;
}

// Expects `present` to have been read by the caller. The fields carry no tags or sizes, so the
// order here is the format itself and has to match WriteLayer step for step. On failure the layer
// is left partly filled, and the callers drop it.
bool ReadLayerRecord(RecordReader& r, LayerDesc* layer) {
    int32_t count = 0;
    if (!r.ReadString(&layer->name) || !r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        PictureDesc picture;
        if (!r.Int32(&picture.present)) {
            return false;
        }
        if (picture.present != 0 && !ReadPictureRecord(r, &picture)) {
            return false;
        }
        // An absent picture takes four bytes in the file but still gets a slot, because
        // SpriteLayer uses the index of a key time as the index into this list.
        layer->pictures.push_back(std::move(picture));
    }
    // `count` is reused: from here it holds the number of positions, and further down the number
    // of opacities.
    if (!ReadTimes(r, &layer->pictureTimes) || !r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        PositionDesc position;
        if (!r.Int32(&position.present)) {
            return false;
        }
        if (position.present != 0 && !(r.Float(&position.x) && r.Float(&position.y))) {
            return false;
        }
        layer->positions.push_back(position);
    }
    if (!ReadTimes(r, &layer->positionTimes) || !r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        OpacityDesc opacity;
        if (!r.Int32(&opacity.present)) {
            return false;
        }
        if (opacity.present != 0 && !r.Float(&opacity.value)) {
            return false;
        }
        layer->opacities.push_back(opacity);
    }
    // `&&` runs left to right, so this chain is also the file order of the five flags. They are
    // kept as raw integers; SpriteLayer treats nonzero as on.
    return ReadTimes(r, &layer->opacityTimes) && r.Int32(&layer->loopPictures) &&
           r.Int32(&layer->loopPositions) && r.Int32(&layer->interpolatePositions) &&
           r.Int32(&layer->loopOpacity) && r.Int32(&layer->interpolateOpacity);
}

bool ReadAnimationRecord(RecordReader& r, AnimationDesc* animation) {
    int32_t count = 0;
    if (!r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        LayerDesc layer;
        if (!r.Int32(&layer.present)) {
            return false;
        }
        if (layer.present != 0 && !ReadLayerRecord(r, &layer)) {
            return false;
        }
        animation->layers.push_back(std::move(layer));
    }
    return true;
}

bool ReadObjectRecord(RecordReader& r, ObjectDesc* object) {
    int32_t count = 0;
    if (!r.ReadString(&object->name) || !r.Count(&count)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        AnimationDesc animation;
        // Animations have no `present` flag, unlike objects, layers and pictures, so the name
        // comes first and no slot can be empty.
        if (!r.ReadString(&animation.name) || !ReadAnimationRecord(r, &animation)) {
            return false;
        }
        object->animations.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

bool RecordReader::Bytes(void* buffer, int count) {
    if (failed) {
        return false;
    }
    // A count of 0 succeeds without touching the stream. A short read counts as a failure even if
    // some of the bytes arrived.
    if (count > 0 && in.Read(buffer, count) != count) {
        failed = true;
    }
    return !failed;
}

bool RecordReader::Int32(int32_t* value) {
    if (failed) {
        return false;
    }
    // Read into a local first, so the caller's value stays as it was when the stream ends early.
    int32_t read = 0;
    if (!ReadInt32(in, &read)) {
        failed = true;
        return false;
    }
    *value = read;
    return true;
}

bool RecordReader::Float(float* value) {
    int32_t bits = 0;
    if (!Int32(&bits)) {
        return false;
    }
    // Going through Int32 shares its failure handling; copying the bits then reinterprets them
    // without breaking aliasing rules. For example, the bits 0x3F800000 become 1.0f. NaN patterns
    // pass through as they are.
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool RecordReader::Count(int32_t* count) {
    int32_t value = 0;
    if (!Int32(&value)) {
        return false;
    }
    // The four bytes were read without trouble, but a negative count leaves no way to know what
    // follows, so the whole reader is marked failed.
    if (value < 0) {
        failed = true;
        return false;
    }
    *count = value;
    return true;
}

bool RecordReader::ReadString(String* text) {
    int32_t length = 0;
    if (!Count(&length)) {
        return false;
    }
    std::vector<char> bytes;
    // The buffer grows by one piece at a time, and only after the previous piece arrived in full.
    // A length of 10000 is read as 4096, 4096 and 1808 bytes; a length of two billion with 100
    // bytes left fails after allocating just the first 4096.
    while (static_cast<int32_t>(bytes.size()) < length) {
        const int32_t left = length - static_cast<int32_t>(bytes.size());
        const int piece = left < kStringPiece ? left : kStringPiece;
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(piece));
        if (!Bytes(bytes.data() + at, piece)) {
            return false;
        }
    }
    // Built aside and moved in last, so the caller's string changes only when all its bytes were
    // read.
    String result;
    result.AppendBytes(bytes.data(), length);
    *text = std::move(result);
    return true;
}

bool ReadPictureRecord(RecordReader& r, PictureDesc* picture) {
    int32_t key = 0;
    if (!r.ReadString(&picture->bitmap) || !r.Int32(&key) || !r.Int32(&picture->transparent) ||
        !r.Int32(&picture->subRectFlag)) {
        return false;
    }
    // The key travels as a signed integer and is reinterpreted here, so -1 in the file becomes
    // 0xFFFFFFFF. WritePicture casts it back the same way.
    picture->colorKey = static_cast<uint32_t>(key);
    // Only the exact value 1 is followed by edges. With another value, such as 2, no edge bytes
    // are consumed and the four fields keep what they held.
    if (picture->subRectFlag == 1) {
        return r.Int32(&picture->left) && r.Int32(&picture->top) && r.Int32(&picture->right) &&
               r.Int32(&picture->bottom);
    }
    return true;
}

// The output is emptied at once and filled only on Ok, so a failed read leaves an empty collection
// and not a partial one. Reading stops after the last object; bytes beyond it are not looked at.
CollectionReadResult ReadCollection(InStream& in, CollectionDesc* out) {
    out->objects.clear();
    RecordReader r(in);

    int32_t magicLength = 0;
    char magic[kCollectionMagicLength];
    // The length is compared before the bytes are read, which keeps the read within the fixed-size
    // buffer.
    if (!r.Int32(&magicLength) || magicLength != kCollectionMagicLength ||
        !r.Bytes(magic, kCollectionMagicLength) ||
        std::memcmp(magic, kCollectionMagic, kCollectionMagicLength) != 0) {
        return CollectionReadResult::BadHeader;
    }
    int32_t version = 0;
    // A stream that ends right after the magic also lands here and is reported as BadVersion, not
    // as Malformed.
    if (!r.Int32(&version) || version != kCollectionVersion) {
        return CollectionReadResult::BadVersion;
    }

    CollectionDesc desc;
    int32_t count = 0;
    if (!r.Count(&count)) {
        return CollectionReadResult::Malformed;
    }
    for (int32_t i = 0; i < count; ++i) {
        ObjectDesc object;
        if (!r.Int32(&object.present)) {
            return CollectionReadResult::Malformed;
        }
        if (object.present != 0 && !ReadObjectRecord(r, &object)) {
            return CollectionReadResult::Malformed;
        }
        desc.objects.push_back(std::move(object));
    }
    *out = std::move(desc);
    return CollectionReadResult::Ok;
}

bool ReadCollectionFile(const String& path, CollectionDesc* out) {
    out->objects.clear();
    FileInStream in(path);
    if (!in.IsOpen()) {
        return false;
    }
    const bool ok = ReadCollection(in, out) == CollectionReadResult::Ok;
    in.Close();
    return ok;
}
