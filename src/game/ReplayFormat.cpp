// Writing and reading the replay file's header and records.
#include "game/ReplayFormat.h"

#include <cstring>

namespace {

// Turns frames of play into tagged records and back. ReplayWriter compares each frame with the one
// before, writes only the parts that changed and counts repeats in a pending run; Begin must come
// first and End last. ReplayReader mirrors this: dt, keys and pen records update the state it
// holds, and a run record hands that state out frame by frame through Next. Both sides count
// frames, and check and end records carry the writer's count for the reader to compare.
// CheckReplay drives a reader to the end to judge the file's structure.
constexpr uint8_t kMagic[4] = {'Z', 'R', 'P', 'L'};
// The play settings this version knows.
constexpr uint32_t kKnownPlaySettings = kReplayArcadeScoring;
// The writer drops bits above these 23, and the reader refuses a record that has them.
constexpr uint32_t kSlotMask = (1u << 23) - 1u;  // kKeySlotCount bits
constexpr uint8_t kPenMask = kReplayPenDown | kReplayPenUp | kReplayPenMoved;

// These values are stored in the file, so renumbering them would make the reader misread replays
// already saved.
enum Tag : uint8_t {
    TagDt = 1,
    TagKeys = 2,
    TagPen = 3,
    TagRun = 4,
    TagCheck = 5,
    TagFocus = 6,
    TagEnd = 7,
};

// Comparing bits instead of floats keeps dt exact: 0.0 and -0.0 count as different, and a NaN
// equals itself.
uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Any bit pattern can come out, NaN included, so a value read from a file needs a range check
// afterwards.
float BitsFloat(uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool SamePoint(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}

// The pen parts of two frames' input are the same.
bool SamePen(const ReplayInput& a, const ReplayInput& b) {
    const uint8_t pen = a.pen;
    // With equal flags, a point matters only if its flag is set. Comparing stale points as well
    // would break up runs for no reason.
    return pen == b.pen && ((pen & kReplayPenDown) == 0 || SamePoint(a.penDown, b.penDown)) &&
           ((pen & kReplayPenUp) == 0 || SamePoint(a.penUp, b.penUp)) &&
           ((pen & kReplayPenMoved) == 0 || SamePoint(a.penMoved, b.penMoved));
}

}  // namespace

bool ReplayInput::operator==(const ReplayInput& other) const {
    return held == other.held && released == other.released && SamePen(*this, other);
}

// ---------------------------------------------------------------------------
// ReplayWriter

void ReplayWriter::PutU16(uint16_t v) {
    // Shifting puts the low byte first whatever the machine's own byte order: 0x1234 is written as
    // 34 12.
    PutU8(static_cast<uint8_t>(v & 0xFF));
    PutU8(static_cast<uint8_t>(v >> 8));
}

void ReplayWriter::PutU32(uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        PutU8(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void ReplayWriter::Begin(const ReplayHeader& header) {
    bytes.clear();
    // About a minute of busy play, so that recording seldom allocates.
    bytes.reserve(64u << 10);
    begun = true;
    ended = false;
    frames = 0;
    run = 0;
    // This makes the first frame write its dt, keys and pen in full, so the input and dtBits left
    // from an earlier recording need no reset.
    anyFrame = false;
    for (uint8_t b : kMagic) {
        PutU8(b);
    }
    PutU16(kReplayVersion);
    // Cut to the reader's limit, which also makes the length fit its single byte.
    const size_t versionLength =
        header.gameVersion.size() < static_cast<size_t>(kReplayMaxVersionText)
            ? header.gameVersion.size()
            : static_cast<size_t>(kReplayMaxVersionText);
    PutU8(static_cast<uint8_t>(versionLength));
    bytes.insert(bytes.end(), header.gameVersion.begin(),
                 header.gameVersion.begin() + static_cast<std::ptrdiff_t>(versionLength));
    PutU32(static_cast<uint32_t>(header.stage));
    PutU32(header.seed);
    PutU32(header.playSettings);
    // A record over the limit is left out whole, because a shortened one would still pass the
    // reader's length test.
    const size_t startLength =
        header.start.size() <= kReplayMaxStartBytes ? header.start.size() : 0;
    PutU32(static_cast<uint32_t>(startLength));
    bytes.insert(bytes.end(), header.start.begin(),
                 header.start.begin() + static_cast<std::ptrdiff_t>(startLength));
}

// Must run before any other record is written. A run stands for frames with the state in force at
// that point, so a change written first would apply to the earlier frames too.
void ReplayWriter::FlushRun() {
    if (run == 0) {
        return;
    }
    PutU8(TagRun);
    uint32_t n = run;
    // Seven bits a byte, low bits first, with the top bit meaning that more follow: 300 is written
    // as AC 02.
    while (n >= 0x80) {
        PutU8(static_cast<uint8_t>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    PutU8(static_cast<uint8_t>(n));
    run = 0;
}

void ReplayWriter::Frame(float dt, const ReplayInput& frameInput) {
    // Frames past the limit are dropped without being counted, so the total written by End still
    // matches the runs.
    if (!begun || ended || frames >= kReplayMaxFrames) {
        return;
    }
    const uint32_t bits = FloatBits(dt);
    const bool dtChanged = !anyFrame || bits != dtBits;
    const bool keysChanged =
        !anyFrame || frameInput.held != input.held || frameInput.released != input.released;
    const bool penChanged = !anyFrame || !SamePen(frameInput, input);
    if (dtChanged || keysChanged || penChanged) {
        FlushRun();
    }
    if (dtChanged) {
        PutU8(TagDt);
        PutU32(bits);
        dtBits = bits;
    }
    if (keysChanged) {
        PutU8(TagKeys);
        PutU32(frameInput.held & kSlotMask);
        PutU32(frameInput.released & kSlotMask);
    }
    if (penChanged) {
        const uint8_t pen = frameInput.pen & kPenMask;
        PutU8(TagPen);
        PutU8(pen);
        // The order must follow the flag bits 0, 1 and 2. Flags of 5 write the down point and the
        // moved point, 16 bytes after the flags.
        const Point* points[] = {&frameInput.penDown, &frameInput.penUp, &frameInput.penMoved};
        for (int i = 0; i < 3; ++i) {
            if ((pen & (1u << i)) != 0) {
                PutU32(static_cast<uint32_t>(points[i]->x));
                PutU32(static_cast<uint32_t>(points[i]->y));
            }
        }
    }
    input = frameInput;
    input.held &= kSlotMask;
    input.released &= kSlotMask;
    input.pen &= kPenMask;
    anyFrame = true;
    // The frame is only counted here; it reaches the bytes when a later change, Check, Focus or
    // End flushes the run.
    ++run;
    ++frames;
}

void ReplayWriter::Check(uint64_t hash) {
    if (!begun || ended) {
        return;
    }
    // The pending frames go out first, since the reader compares the number below with the frames
    // it has already handed out.
    FlushRun();
    PutU8(TagCheck);
    PutU32(frames);
    PutU32(static_cast<uint32_t>(hash & 0xFFFFFFFFu));
    PutU32(static_cast<uint32_t>(hash >> 32));
}

void ReplayWriter::Focus(uint32_t held) {
    if (!begun || ended) {
        return;
    }
    // No frame number is stored: the record's place after the flushed run says when the focus was
    // lost.
    FlushRun();
    PutU8(TagFocus);
    PutU32(held & kSlotMask);
}

void ReplayWriter::End(int32_t score) {
    if (!begun || ended) {
        return;
    }
    FlushRun();
    PutU8(TagEnd);
    PutU32(frames);
    PutU32(static_cast<uint32_t>(score));
    ended = true;
}

// ---------------------------------------------------------------------------
// ReplayReader

bool ReplayReader::GetU8(uint8_t* v) {
    if (Left() < 1) {
        return false;
    }
    *v = data[pos++];
    return true;
}

bool ReplayReader::GetU16(uint16_t* v) {
    // The length is tested before any byte is used, so pos never passes size and Left() cannot
    // wrap around.
    if (Left() < 2) {
        return false;
    }
    *v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
}

bool ReplayReader::GetU32(uint32_t* v) {
    if (Left() < 4) {
        return false;
    }
    *v = static_cast<uint32_t>(data[pos]) | (static_cast<uint32_t>(data[pos + 1]) << 8) |
         (static_cast<uint32_t>(data[pos + 2]) << 16) |
         (static_cast<uint32_t>(data[pos + 3]) << 24);
    pos += 4;
    return true;
}

bool ReplayReader::GetU64(uint64_t* v) {
    uint32_t low = 0;
    uint32_t high = 0;
    // Asking for all 8 bytes first avoids consuming the low half of a number that is cut short.
    if (Left() < 8 || !GetU32(&low) || !GetU32(&high)) {
        return false;
    }
    *v = static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
    return true;
}

bool ReplayReader::GetVarint(uint32_t* v) {
    uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t byte = 0;
        if (!GetU8(&byte)) {
            return false;
        }
        // The fifth byte supplies bits 28 to 31 only, so a value above 0x0F would overflow, and so
        // would a further byte.
        if (i == 4 && byte > 0x0F) {
            return false;  // more than 32 bits
        }
        // AC 02 gives 0x2C, which is 44, plus 2 shifted by 7, which is 256: 300 again.
        value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            *v = value;
            return true;
        }
    }
    return false;
}

// Sets done and last so that later calls to Next repeat Damaged. The position reported is where
// reading stopped, so for an unknown tag it is one past the tag.
ReplayReader::Event ReplayReader::Fail(const std::string& why) {
    error = why + " (at byte " + std::to_string(pos) + ")";
    done = true;
    last = Event::Damaged;
    return last;
}

bool ReplayReader::Open(const uint8_t* bytes, size_t byteCount, ReplayHeader* header) {
    data = bytes;
    // Null bytes count as an empty file, which then fails as too short.
    size = bytes != nullptr ? byteCount : 0;
    pos = 0;
    done = false;
    runLeft = 0;
    frames = 0;
    haveDt = false;
    input = ReplayInput();
    error.clear();
    uint8_t magic[4] = {};
    for (uint8_t& b : magic) {
        if (!GetU8(&b)) {
            Fail("not a replay: too short");
            return false;
        }
    }
    if (std::memcmp(magic, kMagic, 4) != 0) {
        Fail("not a replay");
        return false;
    }
    uint16_t version = 0;
    if (!GetU16(&version)) {
        Fail("the header ends early");
        return false;
    }
    // Tested before the rest is read, as another version may lay out the following bytes
    // differently.
    if (version != kReplayVersion) {
        Fail("replay version " + std::to_string(version) + ", this game reads version " +
             std::to_string(kReplayVersion));
        return false;
    }
    uint8_t versionLength = 0;
    if (!GetU8(&versionLength) || versionLength > kReplayMaxVersionText || Left() < versionLength) {
        Fail("the game version is damaged");
        return false;
    }
    header->gameVersion.assign(reinterpret_cast<const char*>(data + pos), versionLength);
    pos += versionLength;
    uint32_t stage = 0;
    uint32_t startLength = 0;
    if (!GetU32(&stage) || !GetU32(&header->seed) || !GetU32(&header->playSettings) ||
        !GetU32(&startLength)) {
        Fail("the header ends early");
        return false;
    }
    header->stage = static_cast<int32_t>(stage);
    // The stage is stored as 32 raw bits, so a value from 0x80000000 up turns negative here.
    if (header->stage < 0) {
        Fail("the stage chosen is damaged");
        return false;
    }
    if ((header->playSettings & ~kKnownPlaySettings) != 0) {
        Fail("play settings this game does not know");
        return false;
    }
    // The length is held against the bytes left before anything is copied. A record must be
    // present exactly when the stage is 0: stage 3 with a record is refused, and so is stage 0
    // without one.
    if (startLength > kReplayMaxStartBytes || startLength > Left() ||
        (header->stage == 0) != (startLength != 0)) {
        Fail("the continued game's record is damaged");
        return false;
    }
    header->start.assign(data + pos, data + pos + startLength);
    pos += startLength;
    last = Event::Frame;
    return true;
}

ReplayReader::Event ReplayReader::Next() {
    if (done) {
        return last;
    }
    // The rest of a run is handed out without reading, so dt and input stay as they were for its
    // first frame.
    if (runLeft > 0) {
        --runLeft;
        ++frames;
        return Event::Frame;
    }
    // State records only update the reader and loop on; the loop is left with a frame, check,
    // focus, end or failure.
    for (;;) {
        uint8_t tag = 0;
        if (!GetU8(&tag)) {
            return Fail("the replay ends without its end record");
        }
        switch (tag) {
            case TagDt: {
                uint32_t bits = 0;
                if (!GetU32(&bits)) {
                    return Fail("a dt record ends early");
                }
                dt = BitsFloat(bits);
                // Written as a negated range so that NaN, which fails both comparisons, is refused
                // as well.
                if (!(dt >= 0.0f && dt <= 3600.0f)) {
                    return Fail("a dt that is not a time");
                }
                haveDt = true;
                break;
            }
            case TagKeys:
                if (!GetU32(&input.held) || !GetU32(&input.released)) {
                    return Fail("a keys record ends early");
                }
                if (((input.held | input.released) & ~kSlotMask) != 0) {
                    return Fail("a key slot this game does not have");
                }
                break;
            case TagPen: {
                uint8_t pen = 0;
                if (!GetU8(&pen) || (pen & ~kPenMask) != 0) {
                    return Fail("a pen record is damaged");
                }
                // Points whose flag is clear keep the values of an earlier record, so callers must
                // look at the flags first.
                input.pen = pen;
                Point* points[] = {&input.penDown, &input.penUp, &input.penMoved};
                for (int i = 0; i < 3; ++i) {
                    if ((pen & (1u << i)) != 0) {
                        uint32_t x = 0;
                        uint32_t y = 0;
                        if (!GetU32(&x) || !GetU32(&y)) {
                            return Fail("a pen record ends early");
                        }
                        points[i]->x = static_cast<int32_t>(x);
                        points[i]->y = static_cast<int32_t>(y);
                    }
                }
                break;
            }
            case TagRun: {
                uint32_t n = 0;
                // A zero run must be refused, as n - 1 below would wrap to 4294967295.
                if (!GetVarint(&n) || n == 0) {
                    return Fail("a run record is damaged");
                }
                if (!haveDt) {
                    return Fail("frames before their dt");
                }
                // Subtracting avoids the overflow that frames + n could have, and frames never
                // exceeds the limit, so the difference cannot wrap. After 863999 frames, only a
                // run of 1 still fits.
                if (n > kReplayMaxFrames - frames) {
                    return Fail("a run of " + std::to_string(n) +
                                " frames, longer than any replay");
                }
                // This call returns the first frame itself: a run of 3 leaves 2 for the next
                // calls.
                runLeft = n - 1;
                ++frames;
                return Event::Frame;
            }
            case TagCheck:
                if (!GetU32(&checkFrame) || !GetU64(&checkHash)) {
                    return Fail("a check record ends early");
                }
                if (checkFrame != frames) {
                    return Fail("a check record for frame " + std::to_string(checkFrame) +
                                " after frame " + std::to_string(frames));
                }
                return Event::Check;
            case TagFocus:
                if (!GetU32(&focusHeld) || (focusHeld & ~kSlotMask) != 0) {
                    return Fail("a focus record is damaged");
                }
                return Event::Focus;
            case TagEnd: {
                uint32_t endFrames = 0;
                uint32_t score = 0;
                if (!GetU32(&endFrames) || !GetU32(&score)) {
                    return Fail("the end record ends early");
                }
                if (endFrames != frames) {
                    return Fail("the end record counts " + std::to_string(endFrames) +
                                " frames, the replay holds " + std::to_string(frames));
                }
                if (Left() != 0) {
                    return Fail("bytes after the end record");
                }
                endScore = static_cast<int32_t>(score);
                done = true;
                last = Event::End;
                return last;
            }
            default:
                return Fail("an unknown record " + std::to_string(tag));
        }
    }
}

bool CheckReplay(const uint8_t* data, size_t size, ReplayHeader* header, uint32_t* frames,
                 int32_t* score, std::string* error) {
    ReplayReader reader;
    if (!reader.Open(data, size, header)) {
        if (error != nullptr) {
            *error = reader.Error();
        }
        return false;
    }
    for (;;) {
        const ReplayReader::Event event = reader.Next();
        if (event == ReplayReader::Event::End) {
            if (frames != nullptr) {
                *frames = reader.FramesSoFar();
            }
            if (score != nullptr) {
                *score = reader.EndScore();
            }
            return true;
        }
        if (event == ReplayReader::Event::Frame) {
            // Takes a run in one step, so the work depends on the number of records, not frames.
            // Check and focus events need nothing here; the hash can only be compared by playing
            // the game.
            reader.SkipRun();
        } else if (event == ReplayReader::Event::Damaged) {
            if (error != nullptr) {
                *error = reader.Error();
            }
            return false;
        }
    }
}
