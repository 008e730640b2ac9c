// Replays end to end: the real program records the games played in it by
// keys and pen into the user folder, and the replay, played without a
// window, ends with the same score and the same world, and every check
// record matching: a game left through the quit menu, one closed with the
// program, one lost to the end, and a continued game (whose replay starts
// from the continue file's record).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "app/ReplayRun.h"
#include "context/ReplayFiles.h"
#include "game/ReplayFormat.h"
#include "util/Stream.h"

namespace playtest {
namespace {

const std::string kLastReplay = GameHarness::Player("replays/last.zrp");

// A player of a sort, on keys and the pen only (the replay holds nothing
// else): fire held, sideways every second and a half, the pen down for a
// stretch every 20 s, a bomb now and then and every weapon key in turn.
void PlayByHand(PlaySession& session, int frames) {
    GameHarness& game = session.game;
    game.KeyDown(kVkFire);
    for (int frame = 0; frame < frames && session.InGame(); ++frame) {
        const int phase = frame % 1250;
        if (frame % 94 == 0) {
            game.KeyUp((frame / 94) % 2 == 0 ? platform::VkRight : platform::VkLeft);
            game.KeyDown((frame / 94) % 2 == 0 ? platform::VkLeft : platform::VkRight);
        }
        if (phase == 600) {
            game.StylusDown(120, 250);
        } else if (phase > 600 && phase < 700 && phase % 10 == 0) {
            game.StylusMove(60 + phase - 600, 200 + (phase % 40));
        } else if (phase == 700) {
            game.StylusUp(160, 240);
        }
        if (frame % 700 == 350) {
            game.Press(kVkBomb);
        }
        if (frame % 300 == 150) {
            game.Press(platform::VkDigit0 + 1 + static_cast<uint32_t>((frame / 300) % 8));
        }
        session.RunFrames(1);
    }
    game.KeyUp(platform::VkLeft);
    game.KeyUp(platform::VkRight);
    game.KeyUp(kVkFire);
}

// Quits the game through the quit menu (the bomb key quits in it).
void QuitThroughTheMenu(PlaySession& session) {
    session.game.Press(kVkQuitMenu);
    session.RunFrames(1);
    session.game.Press(kVkBomb);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 10));
}

std::vector<uint8_t> SnapshotOf(const World& world) {
    MemoryOutStream out;
    EXPECT_TRUE(world.SaveSnapshot(out));
    return out.Bytes();
}

// Plays the user folder's last replay without a window; it must match its
// recording to the end, with the score and world given.
void ExpectLastReplayPlaysTheSame(PlaySession& session, int32_t score,
                                  const std::vector<uint8_t>& world) {
    const std::vector<uint8_t> bytes = session.game.ReadFile(kLastReplay);
    ASSERT_FALSE(bytes.empty()) << "no replay recorded";
    ReplayHeader header;
    uint32_t frames = 0;
    int32_t recordedScore = 0;
    std::string error;
    ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), &header, &frames, &recordedScore, &error))
        << error;
    EXPECT_EQ(recordedScore, score);
    std::vector<uint8_t> played;
    const ReplayResult result = PlayReplayWithoutWindow(bytes, &played);
    EXPECT_EQ(result.outcome, ReplayOutcome::Finished)
        << "frame " << result.frame << " " << result.error;
    EXPECT_EQ(result.frame, frames);
    EXPECT_EQ(result.score, score);
    EXPECT_TRUE(played == world) << "the replay's world differs from the game's";
}

TEST(Replay, ThreeMinutesByKeysAndPenPlayBackToTheSameEnd) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    PlayByHand(session, 3 * kMinute);
    if (session.InGame()) {
        QuitThroughTheMenu(session);
    }
    // Left through the menu, or lost before the time was up: the world
    // stays as the game's last frame left it.
    const World& world = session.TheWorld();
    ExpectLastReplayPlaysTheSame(session, world.score, SnapshotOf(world));
}

TEST(Replay, AGameClosedWithTheProgramIsRecordedToItsLastFrame) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    PlayByHand(session, 900);
    const std::vector<uint8_t> world = SnapshotOf(session.TheWorld());
    const int32_t score = session.TheWorld().score;
    session.game.Finish();
    ExpectLastReplayPlaysTheSame(session, score, world);
}

TEST(Replay, AContinuedGameStartsItsReplayFromTheSavedRecord) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    PlayByHand(session, 700);
    QuitThroughTheMenu(session);
    ASSERT_TRUE(session.StartGame());  // continue
    EXPECT_EQ(session.game.Context().stage, 0);
    session.game.Press(kVkQuitMenu);  // the game was saved in the quit menu
    PlayByHand(session, 700);
    QuitThroughTheMenu(session);
    const std::vector<uint8_t> world = SnapshotOf(session.TheWorld());
    const int32_t score = session.TheWorld().score;
    const std::vector<uint8_t> bytes = session.game.ReadFile(kLastReplay);
    ReplayHeader header;
    ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), &header, nullptr, nullptr, nullptr));
    EXPECT_EQ(header.stage, 0);
    EXPECT_FALSE(header.start.empty());
    ExpectLastReplayPlaysTheSame(session, score, world);
}

TEST(Replay, AReplayWithAnotherSeedIsOutOfStepBeforeItsFirstFrame) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    PlayByHand(session, 400);
    session.game.Finish();
    std::vector<uint8_t> bytes = session.game.ReadFile(kLastReplay);
    ReplayHeader header;
    ReplayReader reader;
    ASSERT_TRUE(reader.Open(bytes.data(), bytes.size(), &header));
    // Another seed: the same keys play another game.
    const size_t seedAt = 4 + 2 + 1 + header.gameVersion.size() + 4;
    bytes[seedAt] ^= 0x5A;
    const ReplayResult result = PlayReplayWithoutWindow(bytes, nullptr);
    EXPECT_EQ(result.outcome, ReplayOutcome::Desync);
    EXPECT_EQ(result.frame, 0u) << "the check before the first frame holds the random numbers";
}

}  // namespace
}  // namespace playtest
