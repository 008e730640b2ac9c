// The replay file (".zrp"): what a game started from, then frame by frame
// the frame's dt and the game keys and pen the gameplay read, with a check
// record (the frame and a hash of the game's state) about every second of
// play, so that a playback that leaves the game recorded says so at once.
//
// Layout, every number little-endian:
//   "ZRPL", u16 version (kReplayVersion),
//   u8 n, n bytes: the game's version (n <= kReplayMaxVersionText),
//   i32 stage chosen (0: a continued game, k >= 1: a new game at stage k),
//   u32 seed of the game's random numbers,
//   u32 play settings: bit flags of the settings that change the play
//       (kReplayArcadeScoring: the game is scored by the arcade rules, else
//       the classic ones); a reader refuses bits it does not know,
//   u32 m, m bytes: a continued game's record as the continue file holds it
//       after its marker (m <= kReplayMaxStartBytes; 0 for a new game),
// then records, each a tag byte and its values:
//   1 dt     f32: the dt of the frames that follow
//   2 keys   u32 held, u32 released: bit s for key slot s (s < kKeySlotCount)
//   3 pen    u8 flags (1 touched, 2 lifted, 4 moved), then i32 x, i32 y
//            for each flag set, in that order
//   4 run    varint n (7 bits a byte, low first, at most 5 bytes; n >= 1):
//            n frames with the dt, keys and pen as they stand
//   5 check  u32 frame, u64 hash: the state after that many frames; the
//            frame must be the number of frames so far
//   6 focus  u32 held: after the frames so far the window lost the focus
//            with these key slots held
//   7 end    u32 frames, i32 score: the last record; frames must be the
//            frames so far, and nothing follows
// The frames in all are at most kReplayMaxFrames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/Geometry.h"

constexpr uint16_t kReplayVersion = 1;
constexpr int kReplayMaxVersionText = 32;
// A continue file holds every enemy of its stage: a few hundred kilobytes.
constexpr uint32_t kReplayMaxStartBytes = 16u << 20;
// Four hours of frames at 60 a second.
constexpr uint32_t kReplayMaxFrames = 4u * 3600u * 60u;
// The largest replay file read: the header and a full four hours of frames
// that change something every frame.
constexpr size_t kReplayMaxFileBytes = 96u << 20;

// The play settings' bits.
constexpr uint32_t kReplayArcadeScoring = 1;

// Pen flags of a frame.
constexpr uint8_t kReplayPenDown = 1;
constexpr uint8_t kReplayPenUp = 2;
constexpr uint8_t kReplayPenMoved = 4;

struct ReplayHeader {
    std::string gameVersion;
    int32_t stage = 1;
    uint32_t seed = 0;
    uint32_t playSettings = 0;
    std::vector<uint8_t> start;  // a continued game's record; empty for a new game
};

// The input of one frame as the gameplay reads it. The pen points count
// only for the flags set (the others are left as they were when played).
struct ReplayInput {
    uint32_t held = 0;
    uint32_t released = 0;
    uint8_t pen = 0;
    Point penDown;
    Point penUp;
    Point penMoved;

    bool operator==(const ReplayInput& other) const;
};

// Builds a replay in memory. Frames with the same dt and input are kept as
// one run; a check, focus or end record closes the run before it.
class ReplayWriter {
public:
    // Forgets what was written and starts with the header.
    void Begin(const ReplayHeader& header);
    void Frame(float dt, const ReplayInput& input);
    // The state after the frames so far hashes to `hash`.
    void Check(uint64_t hash);
    void Focus(uint32_t held);
    // Closes the replay; nothing more may be written until the next Begin.
    void End(int32_t score);

    bool Begun() const { return begun; }
    bool Ended() const { return ended; }
    uint32_t Frames() const { return frames; }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    void FlushRun();
    void PutU8(uint8_t v) { bytes.push_back(v); }
    void PutU16(uint16_t v);
    void PutU32(uint32_t v);

    std::vector<uint8_t> bytes;
    bool begun = false;
    bool ended = false;
    uint32_t frames = 0;
    uint32_t run = 0;  // frames not yet written, all like `input` and `dtBits`
    bool anyFrame = false;
    uint32_t dtBits = 0;
    ReplayInput input;
};

// Walks a replay's records, bounded by the bytes it has: every count and
// length is checked against what is left, and a run may not go past
// kReplayMaxFrames. The bytes are borrowed and must outlive the reader.
class ReplayReader {
public:
    enum class Event { Frame, Check, Focus, End, Damaged };

    // Reads the header; false with Error() set when the file is damaged or
    // of another version.
    bool Open(const uint8_t* data, size_t size, ReplayHeader* header);
    // The next event. Frame: Dt() and Input() hold the frame (the frame is
    // FramesSoFar()). Check: CheckFrame(), CheckHash(). Focus: FocusHeld().
    // End: EndScore(). After End or Damaged, every call gives the same.
    Event Next();

    // Takes the frames left in the current run as read, at once.
    void SkipRun() {
        frames += runLeft;
        runLeft = 0;
    }

    float Dt() const { return dt; }
    const ReplayInput& Input() const { return input; }
    uint32_t FramesSoFar() const { return frames; }
    uint32_t CheckFrame() const { return checkFrame; }
    uint64_t CheckHash() const { return checkHash; }
    uint32_t FocusHeld() const { return focusHeld; }
    int32_t EndScore() const { return endScore; }
    const std::string& Error() const { return error; }

private:
    Event Fail(const std::string& why);
    bool GetU8(uint8_t* v);
    bool GetU16(uint16_t* v);
    bool GetU32(uint32_t* v);
    bool GetU64(uint64_t* v);
    bool GetVarint(uint32_t* v);
    size_t Left() const { return size - pos; }

    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool done = false;
    Event last = Event::Damaged;
    uint32_t runLeft = 0;
    uint32_t frames = 0;
    bool haveDt = false;
    float dt = 0.0f;
    ReplayInput input;
    uint32_t checkFrame = 0;
    uint64_t checkHash = 0;
    uint32_t focusHeld = 0;
    int32_t endScore = 0;
    std::string error = "not opened";
};

// Reads the whole replay once: true when it is sound from its header to its
// end record. *frames and *score (may be null) get the end record's values;
// *error says what is wrong otherwise.
bool CheckReplay(const uint8_t* data, size_t size, ReplayHeader* header, uint32_t* frames,
                 int32_t* score, std::string* error);
