// Replays end to end: the real program records the games played in it by
// keys and pen into the user folder, and the replay, played without a
// window, ends with the same score and the same world, and every check
// record matching: a game left through the quit menu, one closed with the
// program, one lost to the end, a continued game (whose replay starts from
// the continue file's record) and a stage cleared by the data compiler's
// pilot on the game's keys.
//
// The games recorded here are kept in tests/data/replays/, and every replay
// there must still play as recorded (ShippedReplaysPlayAsRecorded; the test
// command also verifies them with the program itself), as must the attract
// demos the Data build records (Data/Demo*.zrp). A change meant to alter the
// play records the kept ones again (the demos are recorded by every build):
//     ZARNOTH_REGOLD=1 build/zarnoth_tests --gtest_filter='Replay.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Build.h"
#include "PilotReplay.h"
#include "PlayHarness.h"
#include "app/Folders.h"
#include "app/ReplayRun.h"
#include "context/ReplayFiles.h"
#include "game/ReplayFormat.h"
#include "screens/MainMenuScreen.h"
#include "util/Stream.h"

namespace playtest {
namespace {

const std::string kLastReplay = GameHarness::Player("replays/last.zrp");

std::string ShippedReplays() {
    return std::string(ZARNOTH_SOURCE_DIR) + "/tests/data/replays";
}

// The attract demos of the built Data, by their number.
std::map<int, std::filesystem::path> ShippedDemos() {
    std::map<int, std::filesystem::path> demos;
    const std::filesystem::path data = std::filesystem::path(ZARNOTH_GAME_DIR) / "Data";
    for (int k = 1; k <= MainMenuScreen::kMaxDemos; ++k) {
        const std::filesystem::path demo = data / ("Demo" + std::to_string(k) + ".zrp");
        if (std::filesystem::exists(demo)) {
            demos[k] = demo;
        }
    }
    return demos;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// With ZARNOTH_REGOLD=1 the replay becomes the kept one of that name.
void KeepBytesAs(const std::vector<uint8_t>& bytes, const std::string& name) {
    const char* regold = std::getenv("ZARNOTH_REGOLD");
    if (regold == nullptr || std::string(regold) != "1") {
        return;
    }
    std::filesystem::create_directories(ShippedReplays());
    std::ofstream out(ShippedReplays() + "/" + name + ".zrp", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(static_cast<bool>(out)) << "cannot keep " << name;
}

// The same for the user folder's last replay.
void KeepAs(PlaySession& session, const std::string& name) {
    KeepBytesAs(session.game.ReadFile(kLastReplay), name);
}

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
    KeepAs(session, "three_minutes");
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

TEST(Replay, AReplayPlaysByTheScoringRulesItsGameWasPlayedBy) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    session.game.Context().settings.classicScoring = true;  // the default is arcade
    ASSERT_TRUE(session.StartGame());
    PlayByHand(session, 1200);
    const std::vector<uint8_t> world = SnapshotOf(session.TheWorld());
    const int32_t score = session.TheWorld().score;
    session.game.Finish();
    const std::vector<uint8_t> bytes = session.game.ReadFile(kLastReplay);
    ReplayHeader header;
    ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), &header, nullptr, nullptr, nullptr));
    EXPECT_EQ(header.playSettings & kReplayArcadeScoring, 0u);
    // Played where the settings say arcade, it keeps to the classic rules.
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
    KeepAs(session, "continued");
}

TEST(Replay, AGameLostToTheEndIsRecordedToItsGameOver) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    World& world = session.TheWorld();
    int lives = world.lives;
    session.game.Press(kVkStart);  // automatic fire; the ship waits for the enemies
    ASSERT_TRUE(session.RunUntil(
        [&] {
            if (world.lives < lives) {
                session.game.Press(kVkStart);  // a new ship does not shoot until told to
            }
            lives = world.lives;
            return !session.InGame();
        },
        20 * kMinute));
    ExpectLastReplayPlaysTheSame(session, world.score, SnapshotOf(world));
    KeepAs(session, "game_over");
}

TEST(Replay, AStageClearedByThePilotOnTheKeysPlaysBackToTheSameEnd) {
    PlaySession session;  // the game folder with the built Data, not started
    if (session.StandIns()) {
        GTEST_SKIP() << "the built Data holds no stages";
    }
    std::string problem;
    ASSERT_TRUE(
        SetUpFolders(FolderRequest{"", session.game.Path(GameHarness::Player(""))}, &problem))
        << problem;
    PilotGame game;
    game.stage = 1;
    game.seed = 1;
    game.maxFrames = 12 * kMinute;
    // Flown through the clear into the next stage's intro.
    bool cleared = false;
    int32_t score = 0;
    std::vector<uint8_t> world;
    game.done = [&](const GameplayState& screen) {
        cleared = cleared || screen.world.phase == kPhaseStageClear;
        if (!cleared || screen.world.phase != kPhaseIntro) {
            return false;
        }
        score = screen.world.score;
        world = SnapshotOf(screen.world);
        return true;
    };
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RecordPilotGame(game, &bytes, &problem)) << problem;
    ASSERT_TRUE(cleared) << "the pilot did not clear stage 1";
    ASSERT_FALSE(world.empty()) << "the pilot did not reach stage 2";
    EXPECT_TRUE(bytes == session.game.ReadFile(kLastReplay)) << "recorded as every game is";

    std::vector<uint8_t> played;
    const ReplayResult result = PlayReplayWithoutWindow(bytes, &played);
    EXPECT_EQ(result.outcome, ReplayOutcome::Finished)
        << "frame " << result.frame << " " << result.error;
    EXPECT_EQ(result.score, score);
    EXPECT_TRUE(played == world) << "the replay's world differs from the game's";
    KeepBytesAs(bytes, "stage_clear");
}

// Every file of the user folder with its bytes.
std::map<std::string, std::vector<uint8_t>> UserFiles(PlaySession& session) {
    std::map<std::string, std::vector<uint8_t>> files;
    const std::filesystem::path user = session.game.Path(GameHarness::Player(""));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user)) {
        if (entry.is_regular_file()) {
            const std::string name = std::filesystem::relative(entry.path(), user).string();
            files[name] = session.game.ReadFile(GameHarness::Player(name));
        }
    }
    return files;
}

TEST(Replay, TheMainMenuLeftIdlePlaysTheShippedDemosUntilAKeyAndWritesNothing) {
    PlaySession session;  // with the built Data and the demos it holds
    ASSERT_GE(ShippedDemos().size(), 2u) << "the Data build records a demo per stage";
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.RunUntilScreen(kScreenTitle));
    ASSERT_TRUE(session.PressUntilScreen(kVkStart, kScreenMainMenu));
    session.RunFrames(1);
    // Log lines aside, the user folder as it stands.
    auto withoutLog = [&] {
        auto files = UserFiles(session);
        for (auto it = files.begin(); it != files.end();) {
            it = it->first.rfind("Log", 0) == 0 ? files.erase(it) : std::next(it);
        }
        return files;
    };
    const auto before = withoutLog();

    session.RunFrames(19 * 1000 / 16);
    EXPECT_EQ(session.game.CurrentStateName(), kScreenMainMenu) << "not before 20 s";
    ASSERT_TRUE(session.RunUntilScreen(kScreenGameplay, 2 * 1000 / 16));
    EXPECT_TRUE(session.Gameplay().Replaying());
    session.RunFrames(600);
    EXPECT_TRUE(session.InGame());
    EXPECT_EQ(session.TheWorld().stageNumber, 1) << "the first demo is stage 1's";
    EXPECT_GT(session.TheWorld().score, 0) << "the demo plays";
    session.game.Press(platform::VkSpace);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 5));
    EXPECT_EQ(session.Gameplay().PlaybackResult().outcome, ReplayOutcome::Left);

    // Idle again: the next demo, played to its end, and the menu is back.
    ASSERT_TRUE(session.RunUntilScreen(kScreenGameplay, 21 * 1000 / 16));
    session.RunFrames(600);  // past the intro, which counts the stage before
    EXPECT_EQ(session.TheWorld().stageNumber, 2) << "the demos take turns";
    const uint32_t frames = [&] {
        uint32_t n = 0;
        const std::vector<uint8_t> demo = ReadBytes(ShippedDemos().at(2));
        ReplayHeader header;
        EXPECT_TRUE(CheckReplay(demo.data(), demo.size(), &header, &n, nullptr, nullptr));
        return n;
    }();
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, static_cast<int>(frames)));
    EXPECT_EQ(session.Gameplay().PlaybackResult().outcome, ReplayOutcome::Finished)
        << "frame " << session.Gameplay().PlaybackResult().frame;
    EXPECT_TRUE(withoutLog() == before) << "a demo wrote a file";

    // After the demos the player's own game is recorded again.
    ASSERT_TRUE(session.StartGame());
    EXPECT_FALSE(session.Gameplay().Replaying());
}

TEST(Replay, WatchedInTheWindowStartPausesRightRunsFourTimesAsFastEscapeLeaves) {
    PlaySession session;
    session.game.Launch().replayFile = ShippedReplays() + "/three_minutes.zrp";
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.RunUntilScreen(kScreenGameplay)) << "straight from loading to the replay";
    GameplayState& screen = session.Gameplay();
    ASSERT_TRUE(screen.Replaying());
    session.RunFrames(10);
    uint32_t at = screen.PlaybackFrames();
    session.RunFrames(10);
    EXPECT_EQ(screen.PlaybackFrames(), at + 10) << "one recorded frame a frame";

    session.game.KeyDown(platform::VkRight);
    session.RunFrames(1);
    at = screen.PlaybackFrames();
    session.RunFrames(10);
    EXPECT_EQ(screen.PlaybackFrames(), at + 40) << "four while Right is held";
    session.game.KeyUp(platform::VkRight);
    session.RunFrames(1);

    session.game.Press(kVkStart);
    session.RunFrames(1);
    at = screen.PlaybackFrames();
    session.RunFrames(30);
    EXPECT_EQ(screen.PlaybackFrames(), at) << "paused";
    session.game.Press(kVkStart);
    session.RunFrames(5);
    EXPECT_GT(screen.PlaybackFrames(), at);

    session.game.Press(kVkQuitMenu);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 5));
    EXPECT_EQ(screen.PlaybackResult().outcome, ReplayOutcome::Left);
    EXPECT_FALSE(session.game.FileExists(kLastReplay)) << "watching records nothing";
    EXPECT_FALSE(session.game.FileExists(GameHarness::Player("Continue.dat")));
}

// Plays the replay file without a window; it must match its recording to
// its end.
void ExpectPlaysAsRecorded(const std::filesystem::path& path, const std::string& remedy) {
    SCOPED_TRACE(path.filename().string());
    const ReplayResult result = PlayReplayWithoutWindow(ReadBytes(path), nullptr);
    EXPECT_EQ(result.outcome, ReplayOutcome::Finished)
        << "out of step (or damaged) at frame " << result.frame << " " << result.error << "; "
        << remedy;
}

TEST(Replay, ShippedReplaysPlayAsRecorded) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());  // the folders, with the built Data
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedReplays())) {
        if (entry.path().extension() != ".zrp") {
            continue;
        }
        ExpectPlaysAsRecorded(entry.path(),
                              "if the play was changed on purpose, record them again with "
                              "ZARNOTH_REGOLD=1 build/zarnoth_tests --gtest_filter='Replay.*'");
        ++played;
    }
    EXPECT_GE(played, 4);
}

TEST(Replay, TheDemosOfTheBuiltDataPlayAsRecordedOnePerStage) {
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    const auto demos = ShippedDemos();
    const int stages = CountStages(std::string(ZARNOTH_SOURCE_DIR) + "/assets");
    ASSERT_GE(stages, 1);
    ASSERT_EQ(demos.size(), static_cast<size_t>(std::min(stages, MainMenuScreen::kMaxDemos)))
        << "one demo per stage";
    for (const auto& [stage, path] : demos) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ReplayHeader header;
        uint32_t frames = 0;
        ASSERT_TRUE(CheckReplay(bytes.data(), bytes.size(), &header, &frames, nullptr, nullptr));
        EXPECT_EQ(header.stage, stage) << path;
        EXPECT_GE(frames * 16u, 40'000u) << path << ": too short to show the stage";
        // Recorded by this build: a difference is the game's, not the play's.
        ExpectPlaysAsRecorded(path,
                              "the demos are recorded by the game that is built, so its "
                              "recording and its playback differ");
    }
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
