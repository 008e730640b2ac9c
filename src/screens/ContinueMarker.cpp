// Reading the continue file with its marker and the pending name entry,
// writing the two records the name entry screen leaves behind, and the
// names kept from files.
#include "screens/ContinueMarker.h"

#include "util/Stream.h"

// Turns the continue file's bytes into checked records and back. ReadContinueFile splits the file
// into marker and body; a name entry's body then goes through ReadPendingName, which takes the
// name by ReadStoredName and so by KeptName. The readers empty their result first, so a failed
// read leaves nothing half filled. The writers report success when the writes and the closing both
// succeeded.
String KeptName(const char* bytes, int length, int maxLength) {
    String name;
    // A maxLength of 0 or less keeps nothing: length 5 with maxLength -1 gives 0, length 20 with
    // 12 gives 12.
    const int kept = length < maxLength ? length : (maxLength > 0 ? maxLength : 0);
    for (int i = 0; i < kept; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        name.Append(c >= 32 && c <= 126 ? static_cast<char>(c) : '?');
    }
    return name;
}

bool ReadStoredName(InStream& in, int maxLength, String* name) {
    name->Clear();
    int32_t length = 0;
    // The range is checked before the read, so the bytes fit the buffer below.
    if (!ReadInt32(in, &length) || length < 0 || length > kMaxStoredNameLength) {
        return false;
    }
    char bytes[kMaxStoredNameLength];
    // Takes the whole stored name even if maxLength is shorter, leaving the stream at the score.
    if (length > 0 && in.Read(bytes, length) != length) {
        return false;
    }
    *name = KeptName(bytes, length, maxLength);
    return true;
}

PlayerFileStatus ReadContinueFile(const String& path, ContinueRecord* record) {
    *record = ContinueRecord();
    std::vector<uint8_t> bytes;
    const PlayerFileStatus status = ReadPlayerFile(path, kMaxContinueFileSize, &bytes);
    if (status == PlayerFileStatus::Missing || status == PlayerFileStatus::Unreadable) {
        return status;
    }
    int32_t marker = ContinueNothing;
    MemoryInStream in(bytes.data(), bytes.size());
    const bool known =
        ReadInt32(in, &marker) &&
        (marker == ContinueNothing || marker == ContinueSavedGame || marker == ContinueNameEntry);
    if (status == PlayerFileStatus::Damaged || !known) {
        return SetAsideDamaged(path);
    }
    record->marker = marker;
    // A known marker means four bytes were read, so begin() + 4 is within the vector or at its
    // end.
    record->body.assign(bytes.begin() + 4, bytes.end());
    return PlayerFileStatus::Read;
}

bool ReadPendingName(InStream& in, int maxLength, PendingName* out) {
    *out = PendingName();
    if (!ReadStoredName(in, maxLength, &out->name)) {
        return false;
    }
    // Nothing more (a file from before the score was kept) or the score
    // alone; one byte past it tells bytes that do not belong.
    uint8_t rest[5];
    // Asking for five tells the cases apart: 0 is a record without a score, 4 a score, 1 to 3 a
    // score cut short, 5 bytes too many.
    const int more = in.Read(rest, sizeof rest);
    MemoryInStream score(rest, 4);
    if (more == 4 && ReadInt32(score, &out->score)) {
        out->hasScore = 1;
    } else if (more != 0) {
        *out = PendingName();
        return false;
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
    // Close comes first so that it runs after a failed write too.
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
