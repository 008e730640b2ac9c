// The replay file: what the writer puts down the reader gives back, frame
// by frame, with equal frames kept as runs; and damaged files (every
// truncation, a wrong version, a huge run, a record out of place) are
// refused with a reason, never read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ReplayFormat.h"

namespace {

// One played frame as the test keeps it: the two values go to the writer's Frame and are later
// compared with the reader's Dt() and Input().
struct Frame {
    float dt;
    ReplayInput input;
};

ReplayInput Keys(uint32_t held, uint32_t released = 0) {
    ReplayInput input;
    input.held = held;
    input.released = released;
    return input;
}

// The three points come from one pair but all differ, and penMoved gets a negative y: 120 and 250
// give (120, 250), (121, 251) and (118, -250). Points mixed up or a sign lost on the way through
// the file would show in the comparison.
ReplayInput Pen(uint8_t flags, int x, int y) {
    ReplayInput input;
    input.pen = flags;
    input.penDown = Point(x, y);
    input.penUp = Point(x + 1, y + 1);
    input.penMoved = Point(x - 2, -y);
    return input;
}

ReplayHeader Header(int32_t stage) {
    ReplayHeader header;
    header.gameVersion = "1.2.3";
    header.stage = stage;
    header.seed = 0xDEADBEEF;
    // Stage 0 is the continued game, so only its header gets start bytes. Their number, 5, is
    // counted in RecordsAt.
    if (stage == 0) {
        header.start = {1, 2, 3, 4, 5};
    }
    return header;
}

// A small replay: a check before the first frame, runs of equal frames,
// key, pen and dt changes, a focus loss and a check in the middle.
std::vector<uint8_t> GoodReplay(std::vector<Frame>* frames = nullptr) {
    std::vector<Frame> played;
    for (int i = 0; i < 100; ++i) {
        played.push_back({0.016f, Keys(0)});
    }
    played.push_back({0.017f, Keys(1u << 6)});
    played.push_back({0.017f, Keys(1u << 6)});
    played.push_back({0.016f, Keys(0, 1u << 6)});
    played.push_back({0.016f, Pen(kReplayPenDown, 120, 250)});
    played.push_back({0.016f, Pen(kReplayPenMoved, 50, 200)});
    played.push_back({0.016f, Pen(kReplayPenMoved, 50, 200)});
    played.push_back({0.016f, Pen(kReplayPenUp | kReplayPenMoved, 190, 260)});
    // These are frames 108 to 407. They pass no time, yet each still counts as a frame.
    for (int i = 0; i < 300; ++i) {
        played.push_back({0.0f, Keys((1u << 2) | (1u << 22))});
    }
    ReplayWriter writer;
    writer.Begin(Header(0));
    writer.Check(0x1122334455667788ull);
    for (size_t i = 0; i < played.size(); ++i) {
        writer.Frame(played[i].dt, played[i].input);
        // Index 150 is frame 151, inside the last 300 equal frames, so the focus loss and the
        // check have to split a run. The frames before them must come back first, or both would be
        // read at the wrong place.
        if (i == 150) {
            writer.Focus(1u << 9);
            writer.Check(0xCAFEull);
        }
    }
    writer.End(4242);
    if (frames != nullptr) {
        *frames = played;
    }
    return writer.Bytes();
}

TEST(ReplayFormat, TheReaderGivesBackEveryFrameCheckAndFocusInOrder) {
    std::vector<Frame> frames;
    const std::vector<uint8_t> bytes = GoodReplay(&frames);
    // Even at one byte a frame, 407 frames would not fit under this limit.
    EXPECT_LT(bytes.size(), 200u) << "equal frames are kept as runs";
    ReplayHeader header;
    ReplayReader reader;
    ASSERT_TRUE(reader.Open(bytes.data(), bytes.size(), &header)) << reader.Error();
    EXPECT_EQ(header.gameVersion, "1.2.3");
    EXPECT_EQ(header.stage, 0);
    EXPECT_EQ(header.seed, 0xDEADBEEFu);
    EXPECT_EQ(header.start, std::vector<uint8_t>({1, 2, 3, 4, 5}));

    ASSERT_EQ(reader.Next(), ReplayReader::Event::Check);
    EXPECT_EQ(reader.CheckFrame(), 0u);
    EXPECT_EQ(reader.CheckHash(), 0x1122334455667788ull);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ASSERT_EQ(reader.Next(), ReplayReader::Event::Frame) << reader.Error();
        EXPECT_EQ(reader.FramesSoFar(), i + 1);
        // Compared with no tolerance: the recorded float itself has to come back.
        EXPECT_EQ(reader.Dt(), frames[i].dt);
        EXPECT_TRUE(reader.Input() == frames[i].input);
        if (i == 150) {
            ASSERT_EQ(reader.Next(), ReplayReader::Event::Focus);
            EXPECT_EQ(reader.FocusHeld(), 1u << 9);
            ASSERT_EQ(reader.Next(), ReplayReader::Event::Check);
            // A check's frame is the number of frames before it: 0 for the one ahead of the first
            // frame, 151 for this one.
            EXPECT_EQ(reader.CheckFrame(), 151u);
            EXPECT_EQ(reader.CheckHash(), 0xCAFEull);
        }
    }
    ASSERT_EQ(reader.Next(), ReplayReader::Event::End);
    EXPECT_EQ(reader.EndScore(), 4242);
    EXPECT_EQ(reader.Next(), ReplayReader::Event::End) << "the end stays the end";

    uint32_t total = 0;
    int32_t score = 0;
    EXPECT_TRUE(CheckReplay(bytes.data(), bytes.size(), &header, &total, &score, nullptr));
    EXPECT_EQ(total, frames.size());
    EXPECT_EQ(score, 4242);
}

TEST(ReplayFormat, EveryTruncationOfAGoodReplayIsRefused) {
    const std::vector<uint8_t> bytes = GoodReplay();
    // Stops one short of the full size, which is the valid replay. The bytes past the cut are
    // still in the vector, so the refusal has to come from the size passed.
    for (size_t size = 0; size < bytes.size(); ++size) {
        ReplayHeader header;
        std::string error;
        EXPECT_FALSE(CheckReplay(bytes.data(), size, &header, nullptr, nullptr, &error))
            << "cut to " << size << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

// The good replay with a change made to its bytes.
struct Damage {
    const char* what;
    // Takes its own copy of the good bytes, so no case sees another's change. The table's lambdas
    // capture nothing, which lets them convert to this plain function pointer.
    std::vector<uint8_t> (*make)(std::vector<uint8_t> good);
};

// Where the records start in GoodReplay's bytes (the header's length).
size_t RecordsAt() {
    // This is 33: the text "1.2.3" takes a length byte and 5 characters, and the last 5 are the
    // start bytes from Header(0). A change to either there has to be followed here, because some
    // of the damages count back from this place.
    return 4 + 2 + 1 + 5 + 4 + 4 + 4 + 4 + 5;
}

// Replaces the end record (9 bytes) by the given records and a new end.
std::vector<uint8_t> BeforeTheEnd(std::vector<uint8_t> good, const std::vector<uint8_t>& records,
                                  uint32_t frames) {
    // With fewer than 9 bytes the unsigned subtraction below would wrap round to a huge size.
    if (good.size() < 9) {
        ADD_FAILURE() << "a replay without its end record";
        return good;
    }
    good.resize(good.size() - 9);
    good.insert(good.end(), records.begin(), records.end());
    good.push_back(7);
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 407 is 0x197 and becomes 97 01 00 00.
        good.push_back(static_cast<uint8_t>(frames >> (8 * i)));
    }
    for (int i = 0; i < 4; ++i) {
        good.push_back(0);
    }
    return good;
}

const Damage kDamages[] = {
    {"another magic",
     [](std::vector<uint8_t> b) {
         b[0] = 'X';
         return b;
     }},
    {"a later version",
     [](std::vector<uint8_t> b) {
         // The version follows the four magic bytes, low byte first.
         b[4] = 2;
         return b;
     }},
    {"a version text longer than any",
     [](std::vector<uint8_t> b) {
         // Byte 6 is the length in front of the version text, 5 in the good replay.
         b[6] = 200;
         return b;
     }},
    {"a continued game's record longer than the file",
     [](std::vector<uint8_t> b) {
         // The top byte of the four-byte length just before the start bytes: 5 becomes 0x7F000005.
         b[RecordsAt() - 5 - 1] = 0x7F;
         return b;
     }},
    {"play settings this game does not know",
     [](std::vector<uint8_t> b) {
         b[RecordsAt() - 5 - 8] = 0x80;
         // Byte 20, the lowest of the four-byte field ahead of that length.
         return b;
     }},
    {"an unknown record", [](std::vector<uint8_t> b) { return BeforeTheEnd(b, {0x42}, 407); }},
    {"a huge run",
     [](std::vector<uint8_t> b) {
         // A run's length is stored seven bits a byte, low bits first, with the high bit saying
         // that more follow. Four times 0xFF and then 0x0F is 4294967295, the largest 32-bit
         // count.
         return BeforeTheEnd(b, {4, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0);
     }},
    {"a run of more than 32 bits",
     [](std::vector<uint8_t> b) {
         // The fifth byte has room for only 4 of the 32 bits, and 0xFF puts more into it.
         return BeforeTheEnd(b, {4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0);
     }},
    {"a run of no frames",
     [](std::vector<uint8_t> b) {
         // The end's count of 407 is right here, so the empty run is the only thing to refuse.
         return BeforeTheEnd(b, {4, 0}, 407);
     }},
    {"a check for a frame not reached",
     [](std::vector<uint8_t> b) {
         return BeforeTheEnd(b, {5, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 407);
     }},
    {"a key slot past the last",
     [](std::vector<uint8_t> b) {
         // The held bits, low byte first, are 0x80000000, which is slot 31. The run of one frame
         // after them makes 408 frames, as the end says.
         return BeforeTheEnd(b, {2, 0, 0, 0, 0x80, 0, 0, 0, 0, 4, 1}, 408);
     }},
    {"a dt that is not a time",
     [](std::vector<uint8_t> b) {
         // These bytes are the float with the bits 0x7FC00000, a NaN.
         return BeforeTheEnd(b, {1, 0x00, 0x00, 0xC0, 0x7F, 4, 1}, 408);
     }},
    {"an end that miscounts the frames",
     [](std::vector<uint8_t> b) { return BeforeTheEnd(b, {}, 406); }},
    {"bytes after the end",
     [](std::vector<uint8_t> b) {
         b.push_back(0);
         return b;
     }},
};

TEST(ReplayFormat, DamagedReplaysAreRefusedWithAReason) {
    const std::vector<uint8_t> good = GoodReplay();
    ReplayHeader goodHeader;
    ASSERT_TRUE(CheckReplay(good.data(), good.size(), &goodHeader, nullptr, nullptr, nullptr));
    // The splicing alone keeps a replay sound: each case below fails for
    // its damage.
    const std::vector<uint8_t> spliced = BeforeTheEnd(good, {4, 1}, 408);
    ASSERT_TRUE(
        CheckReplay(spliced.data(), spliced.size(), &goodHeader, nullptr, nullptr, nullptr));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        const std::vector<uint8_t> bytes = damage.make(good);
        ReplayHeader header;
        std::string error;
        EXPECT_FALSE(CheckReplay(bytes.data(), bytes.size(), &header, nullptr, nullptr, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
