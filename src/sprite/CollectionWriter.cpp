// Writing a sprite collection file from its plain description, field by
// field in the order the loader reads them.
#include "sprite/CollectionWriter.h"

#include "util/Stream.h"

namespace {

// Counterpart of RecordReader with the same sticky failure: once a write falls short, `ok` stays
// false and later calls write nothing. The functions below therefore write without checking, and
// WriteCollection asks once at the end.
class RecordWriter {
public:
    explicit RecordWriter(OutStream& target) : out(target) {}

    void Int32(int32_t value) { ok = ok && WriteInt32(out, value); }
    void Float(float value) { ok = ok && WriteFloat(out, value); }
    // The file holds 32-bit counts and the reader refuses negative ones, so a list must stay below
    // 2^31 entries.
    void Count(size_t count) { Int32(static_cast<int32_t>(count)); }
    void Text(const String& text) {
        Int32(text.Length());
        // An empty string is just its length, 0. `ok` is tested as well so that no bytes go out
        // after the length itself failed.
        if (ok && text.Length() > 0) {
            ok = out.Write(text.CStr(), text.Length()) == text.Length();
        }
    }
    void Times(const std::vector<float>& times) {
        Count(times.size());
        for (float t : times) {
            Float(t);
        }
    }
    bool Ok() const { return ok; }

private:
    // Held by reference, so the stream must outlive the writer.
    OutStream& out;
    bool ok = true;
};

// Writes the `present` flag itself, whereas ReadPictureRecord leaves that flag to its caller. An
// absent picture is the flag alone.
void WritePicture(RecordWriter& w, const PictureDesc& picture) {
    w.Int32(picture.present);
    if (picture.present == 0) {
        return;
    }
    w.Text(picture.bitmap);
    w.Int32(static_cast<int32_t>(picture.colorKey));
    w.Int32(picture.transparent);
    w.Int32(picture.subRectFlag);
    // The same test as in ReadPictureRecord: edges written for another flag value would be taken
    // for the fields that come next.
    if (picture.subRectFlag == 1) {
        w.Int32(picture.left);
        w.Int32(picture.top);
        w.Int32(picture.right);
        w.Int32(picture.bottom);
    }
}

// Must keep the order of ReadLayerRecord. With no tags in the file, one field moved or added on
// this side only would shift everything after it.
void WriteLayer(RecordWriter& w, const LayerDesc& layer) {
    w.Int32(layer.present);
    if (layer.present == 0) {
        return;
    }
    w.Text(layer.name);
    w.Count(layer.pictures.size());
    for (const PictureDesc& picture : layer.pictures) {
        WritePicture(w, picture);
    }
    // The times carry their own count, so they need not be as many as the pictures.
    w.Times(layer.pictureTimes);
    w.Count(layer.positions.size());
    for (const PositionDesc& position : layer.positions) {
        w.Int32(position.present);
        if (position.present != 0) {
            w.Float(position.x);
            w.Float(position.y);
        }
    }
    w.Times(layer.positionTimes);
    w.Count(layer.opacities.size());
    for (const OpacityDesc& opacity : layer.opacities) {
        w.Int32(opacity.present);
        if (opacity.present != 0) {
            w.Float(opacity.value);
        }
    }
    w.Times(layer.opacityTimes);
    w.Int32(layer.loopPictures);
    w.Int32(layer.loopPositions);
    w.Int32(layer.interpolatePositions);
    w.Int32(layer.loopOpacity);
    w.Int32(layer.interpolateOpacity);
}

void WriteObject(RecordWriter& w, const ObjectDesc& object) {
    w.Int32(object.present);
    if (object.present == 0) {
        return;
    }
    w.Text(object.name);
    w.Count(object.animations.size());
    for (const AnimationDesc& animation : object.animations) {
        // An animation has no `present` flag to write; its name comes straight after the count or
        // the previous animation.
        w.Text(animation.name);
        w.Count(animation.layers.size());
        for (const LayerDesc& layer : animation.layers) {
            WriteLayer(w, layer);
        }
    }
}

}  // namespace

bool WriteCollection(OutStream& out, const CollectionDesc& desc) {
    RecordWriter w(out);
    // Writing the magic as a string puts its 32-bit length in front, which ReadCollection checks
    // before the characters.
    w.Text(String(kCollectionMagic));
    w.Int32(kCollectionVersion);
    w.Count(desc.objects.size());
    for (const ObjectDesc& object : desc.objects) {
        WriteObject(w, object);
    }
    return w.Ok();
}

bool WriteCollectionFile(const String& path, const CollectionDesc& desc) {
    FileOutStream out(path);
    if (!out.IsOpen()) {
        return false;
    }
    const bool written = WriteCollection(out, desc);
    // Close moves the new file into place only when every write went through.
    const bool closed = out.Close();
    return written && closed;
}
