// Reading the continue file's marker and the pending name entry, and
// writing the two records the name entry screen leaves behind.
#include "screens/ContinueMarker.h"

#include "util/Stream.h"

bool ReadStoredName(InStream& in, int maxLength, String* name) {
    name->Clear();
    int32_t length = 0;
    if (!ReadInt32(in, &length) || length < 0 || length > kMaxStoredNameLength) {
        return false;
    }
    char bytes[kMaxStoredNameLength];
    if (length > 0 && in.Read(bytes, length) != length) {
        return false;
    }
    const int kept = length < maxLength ? length : (maxLength > 0 ? maxLength : 0);
    name->AppendBytes(bytes, kept);
    return true;
}

bool ReadContinueMarker(const String& path, int32_t* marker) {
    FileInStream in;
    if (!in.Open(path)) {
        return false;
    }
    return ReadInt32(in, marker);
}

bool ReadPendingName(const String& path, int maxLength, PendingName* out) {
    *out = PendingName();
    FileInStream in;
    if (!in.Open(path)) {
        return false;
    }
    int32_t marker = 0;
    if (!ReadInt32(in, &marker) || marker != ContinueNameEntry) {
        return false;
    }
    if (!ReadStoredName(in, maxLength, &out->name)) {
        return false;
    }
    int32_t score = 0;
    if (ReadInt32(in, &score)) {
        out->hasScore = 1;
        out->score = score;
    }
    return true;
}

bool WritePendingName(const String& path, const String& name, int32_t score) {
    FileOutStream out;
    if (!out.Open(path)) {
        return false;
    }
    bool written = WriteInt32(out, ContinueNameEntry) && WriteInt32(out, name.Length());
    if (written && name.Length() > 0) {
        written = out.Write(name.CStr(), name.Length()) == name.Length();
    }
    written = written && WriteInt32(out, score);
    return out.Close() && written;
}

bool WriteNothingToContinue(const String& path) {
    FileOutStream out;
    if (!out.Open(path)) {
        return false;
    }
    const bool written = WriteInt32(out, ContinueNothing);
    return out.Close() && written;
}
