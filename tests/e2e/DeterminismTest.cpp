// The replay guard: the real program, on the built Data, plays a scripted
// game on every stage from the level selection, steered by the pilot of
// zdc play, with a fixed random seed and 16 ms frames. Every 60 frames the
// world snapshot and the presented picture are hashed; the sequence, with
// the game's final score, must match the game's recording in
// tests/data/determinism/ line for line. Any change to what the game does
// (or draws) shows up as the first stage and frame where a replay leaves
// its recording.
//
// After a change that is meant to alter the play (new content, a rule
// changed on purpose), record the files again and commit them:
//     ZARNOTH_REGOLD=1 build/zarnoth_tests --gtest_filter='*Determinism*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "PlayPilot.h"
#include "util/Stream.h"
#include "util/System.h"

namespace playtest {
namespace {

// One recording per game, so that the games can run (and be recorded) side
// by side as separate tests; those of the arcade rules apart.
std::string RecordingPath(int stage, bool arcade) {
    return std::string(ZARNOTH_SOURCE_DIR) + "/tests/data/determinism/" +
           (arcade ? "arcade-stage" : "stage") + std::to_string(stage) + ".txt";
}

constexpr unsigned kSeed = 20240611u;
constexpr int kFrameMs = 16;     // as GameHarness::RunFrames runs them
constexpr int kCheckEvery = 60;  // frames between checkpoints
constexpr int kScreenPixels = 240 * 320;

constexpr int Frames(float seconds) {
    return static_cast<int>(seconds * 1000.0f / kFrameMs);
}

// FNV-1a, 64 bits, of everything written to it.
class HashStream : public OutStream {
public:
    int Write(const void* data, int size) override {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (int i = 0; i < size; ++i) {
            Add(p[i]);
        }
        return size;
    }
    void Add(uint8_t byte) {
        value ^= byte;
        value *= 0x100000001B3ull;
    }
    uint64_t Value() const { return value; }

private:
    uint64_t value = 0xCBF29CE484222325ull;
};

uint64_t HashWorld(const World& world) {
    HashStream h;
    EXPECT_TRUE(world.SaveSnapshot(h));
    return h.Value();
}

// The picture as little-endian RGB565, whatever the machine's byte order.
uint64_t HashPicture(const uint16_t* pixels) {
    HashStream h;
    for (int i = 0; i < kScreenPixels; ++i) {
        h.Add(static_cast<uint8_t>(pixels[i] & 0xFF));
        h.Add(static_cast<uint8_t>(pixels[i] >> 8));
    }
    return h.Value();
}

// One game: the stage chosen at the level selection and the seconds it is
// played. Stage 1 is flown past its boss and the stage clear into the next
// stage's intro; stage 4 until its last ship is lost and the game over
// hands on to the high scores; the others through their opening waves.
// The classic rules are played with the original picture (every feedback
// switch off); the arcade rules with every switch on.
struct Game {
    int stage;
    int seconds;
    bool arcade = false;
};
void PrintTo(const Game& game, std::ostream* out) {
    *out << "stage " << game.stage << " for " << game.seconds << " s"
         << (game.arcade ? ", arcade" : "");
}
constexpr Game kGames[] = {{1, 135}, {2, 25}, {3, 25}, {4, 75}, {5, 25}};
constexpr Game kArcadeGames[] = {{1, 135, true}, {4, 75, true}};

// What the script does besides the pilot, at a frame counted from the one
// the gameplay screen was entered in.
enum class Act { Press, PenDown, PenMove, PenUp };
struct Step {
    int frame;
    Act act;
    uint32_t vk;  // Press
    int x, y;     // the pen, screen pixels
};

// Through every weapon key (starting at a different one per stage, so each
// stage goes on with a gun of its own), a bomb by each bomb key, the quit
// menu opened and closed by key, and a stretch steered by the pen.
std::vector<Step> ScriptFor(int stage) {
    auto at = Frames;
    std::vector<Step> steps;
    for (int i = 0; i < 8; ++i) {
        const uint32_t digit = platform::VkDigit0 + 1 + static_cast<uint32_t>((stage - 1 + i) % 8);
        steps.push_back({at(6.0f + 2.4f * static_cast<float>(i)), Act::Press, digit, 0, 0});
    }
    steps.push_back({at(9.0f), Act::Press, kVkBomb, 0, 0});
    steps.push_back({at(13.0f), Act::Press, platform::VkSpace, 0, 0});
    steps.push_back({at(15.0f), Act::Press, kVkQuitMenu, 0, 0});
    steps.push_back({at(16.0f), Act::Press, kVkQuitMenu, 0, 0});
    steps.push_back({at(17.0f), Act::PenDown, 0, 120, 250});
    steps.push_back({at(17.5f), Act::PenMove, 0, 50, 200});
    steps.push_back({at(18.5f), Act::PenMove, 0, 190, 260});
    steps.push_back({at(19.5f), Act::PenUp, 0, 190, 260});
    steps.push_back({at(21.0f), Act::Press, platform::VkDigit0, 0, 0});
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return steps;
}

void Apply(GameHarness& game, const Step& s) {
    switch (s.act) {
        case Act::Press:
            game.Press(s.vk);
            break;
        case Act::PenDown:
            game.StylusDown(s.x, s.y);
            break;
        case Act::PenMove:
            game.StylusMove(s.x, s.y);
            break;
        case Act::PenUp:
            game.StylusUp(s.x, s.y);
            break;
    }
}

std::string Hex(uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Plays one game and appends its lines: "stage frame world picture" per
// checkpoint, then "stage score N" (and "stage left F" when the game ended
// and the gameplay screen was left before the game's time was up).
void PlayGame(const Game& game, std::vector<std::string>* lines) {
    SCOPED_TRACE("stage " + std::to_string(game.stage));
    PlaySession session;
    ASSERT_FALSE(session.StandIns()) << "the recording is of the built Data, which is incomplete";
    // Sound off: whether an effect is still playing is the audio side's
    // business and must not enter the replay.
    ASSERT_TRUE(session.game.WriteFile(GameHarness::Player("Sound.dat"), {0, 0, 0, 0}));
    const std::string on = game.arcade ? "yes" : "no";
    const std::string settings =
        "[game]\nclassic_scoring = " + std::string(game.arcade ? "no" : "yes") +
        "\nscreen_shake = " + on + "\nhit_box = " + on + "\nscore_popups = " + on +
        "\nstage_tally = " + on + "\nhud_details = " + on + "\n";
    ASSERT_TRUE(session.game.WriteFile(GameHarness::Player("settings.ini"),
                                       std::vector<uint8_t>(settings.begin(), settings.end())));
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGameAtStage(game.stage));
    // The screen seeded from the clock as it was entered; from here on the
    // seed is ours.
    SeedRandom(kSeed);
    World& world = session.TheWorld();
    const std::vector<Step> script = ScriptFor(game.stage);
    size_t next = 0;
    const std::string prefix = std::to_string(game.stage) + " ";
    const int frames = Frames(static_cast<float>(game.seconds));
    for (int frame = 1; frame <= frames; ++frame) {
        while (next < script.size() && script[next].frame < frame) {
            Apply(session.game, script[next++]);
        }
        SteerPilot(world, false);
        ASSERT_EQ(session.game.RunFrames(1), 1) << "the program ended at frame " << frame;
        if (!session.InGame()) {
            lines->push_back(prefix + "left " + std::to_string(frame));
            break;
        }
        if (frame % kCheckEvery == 0) {
            lines->push_back(prefix + std::to_string(frame) + " " + Hex(HashWorld(world)) + " " +
                             Hex(HashPicture(session.game.Frame())));
        }
    }
    lines->push_back(prefix + "score " + std::to_string(world.score));
}

std::vector<std::string> ReadRecording(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

bool WriteRecording(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::trunc);
    out << "# A replay of DeterminismTest: stage frame world-hash picture-hash, then the\n"
           "# final score. Recorded with ZARNOTH_REGOLD=1; do not edit by hand.\n";
    for (const std::string& line : lines) {
        out << line << "\n";
    }
    return static_cast<bool>(out);
}

// Where a line of the replay and its recording part, in words.
std::string Difference(const std::string& recorded, const std::string& now) {
    std::istringstream g(recorded), n(now);
    std::string gStage, gFrame, gWorld, gPicture, nStage, nFrame, nWorld, nPicture;
    g >> gStage >> gFrame >> gWorld >> gPicture;
    n >> nStage >> nFrame >> nWorld >> nPicture;
    const bool checkpoints = gFrame == nFrame && !nFrame.empty() && nFrame[0] >= '0' &&
                             nFrame[0] <= '9' && gStage == nStage;
    if (!checkpoints) {
        return "stage " + nStage + ": recorded \"" + recorded + "\", now \"" + now + "\"";
    }
    const std::string where = "stage " + nStage + ", frame " + nFrame + ": ";
    if (gWorld != nWorld) {
        return where + "the world differs (recorded " + gWorld + ", now " + nWorld + ")";
    }
    return where + "the picture differs (recorded " + gPicture + ", now " + nPicture + ")";
}

class Determinism : public ::testing::TestWithParam<Game> {};

TEST_P(Determinism, ScriptedGameReplaysItsRecording) {
    const Game& game = GetParam();
    std::vector<std::string> lines;
    PlayGame(game, &lines);
    if (HasFatalFailure()) {
        return;
    }
    const std::string path = RecordingPath(game.stage, game.arcade);
    const char* regold = std::getenv("ZARNOTH_REGOLD");
    if (regold != nullptr && std::string(regold) == "1") {
        ASSERT_TRUE(WriteRecording(path, lines)) << "cannot write " << path;
        std::printf("recorded %zu lines into %s\n", lines.size(), path.c_str());
        return;
    }
    const std::vector<std::string> recorded = ReadRecording(path);
    ASSERT_FALSE(recorded.empty())
        << "no recording at " << path << "; make one with ZARNOTH_REGOLD=1";
    for (size_t i = 0; i < lines.size() && i < recorded.size(); ++i) {
        ASSERT_EQ(lines[i], recorded[i])
            << "the replay leaves the recording at " << Difference(recorded[i], lines[i]);
    }
    ASSERT_EQ(lines.size(), recorded.size())
        << "the replay and the recording agree as far as the shorter goes, then "
        << (lines.size() < recorded.size()
                ? "the replay ends where the recording goes on with \"" + recorded[lines.size()] +
                      "\""
                : "the replay goes on with \"" + lines[recorded.size()] + "\"");
}

INSTANTIATE_TEST_SUITE_P(EveryStage, Determinism, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& param) {
                             return "Stage" + std::to_string(param.param.stage);
                         });
INSTANTIATE_TEST_SUITE_P(ArcadeRules, Determinism, ::testing::ValuesIn(kArcadeGames),
                         [](const ::testing::TestParamInfo<Game>& param) {
                             return "Stage" + std::to_string(param.param.stage);
                         });

}  // namespace
}  // namespace playtest
