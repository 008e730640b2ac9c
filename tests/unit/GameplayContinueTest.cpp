// The continue file: what Leave writes (byte for byte), what continuing
// restores, and that damaged, foreign or finished games start a new game
// and leave no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "GameplayFixture.h"
#include "util/Stream.h"

namespace gameplaytest {
namespace {

// The tests play a game through the fixture, save it by calling Leave and load it by calling
// Enter(0), checking the file's bytes on one side and the restored world and screen on the other.
// PlayAndLeave supplies the common saved game and keeps the world snapshot taken just before
// saving. The failure tests overwrite the file with altered bytes before entering again. Enter(0)
// consumes the file, so each case has to write its own.
constexpr const char* kContinue = "Data/Continue.dat";

// Copies the four bytes instead of casting the pointer, since an offset into a byte vector need
// not be aligned for an int32_t. There is no bounds check: offset + 4 must not exceed the size.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Takes the bits over unchanged, so tests can compare the result exactly with the float that was
// stored. The bounds rule of Int32At applies.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Overwrites four bytes in place and never grows the vector, so the record keeps its length and
// only the one value changes.
void PutFloat(std::vector<uint8_t>* bytes, size_t offset, float value) {
    std::memcpy(bytes->data() + offset, &value, 4);
}

void PutInt32(std::vector<uint8_t>* bytes, size_t offset, int32_t value) {
    std::memcpy(bytes->data() + offset, &value, 4);
}

// Holds the saved game that the tests start from, together with the world bytes they compare
// against.
class GameplayContinue : public GameplayFixture {
protected:
    // A game some way into stage 1 with every saved field of the screen set
    // to a value of its own; then left, which writes the file.
    void PlayAndLeave() {
        EnterPlaying();
        // The frames run before any field is set, so no update can alter the chosen values before
        // they are saved.
        PlacePlayer(0.4f, 0.6f);
        RunFrames(60);
        world->score = 4321;
        world->player.hitPoints = 70;
        screen->barColour = 0.4f;
        screen->energyBar = 12.5f;
        screen->playTime = 3.25f;
        screen->paused = 1;
        screen->camera.elapsed = 2.0f;
        screen->camera.xSpeed = 0.35f;
        screen->camera.bits = kCameraLeft;
        screen->camera.minX = -0.1f;
        screen->camera.maxX = 0.1f;
        screen->warningTime = 1.75f;
        // Must come after the last change to the world and right before Leave, or the bytes would
        // differ from those in the file.
        savedSnapshot = Snapshot();
        screen->Leave();
    }

    // World bytes as of the last PlayAndLeave. Its size also locates the camera record and the
    // warning time, which follow the snapshot in the file.
    std::vector<uint8_t> savedSnapshot;
};

TEST_F(GameplayContinue, LeaveWritesMarkerOneAndTheScreenAroundTheWorldSnapshot) {
    PlayAndLeave();
    ASSERT_TRUE(FileExists(kContinue));
    const std::vector<uint8_t> file = ReadFile(kContinue);
    // Eight four-byte values precede the snapshot: the marker, three floats, three zeros and the
    // paused flag, 8 * 4 = 32.
    const size_t snapshotEnd = 32 + savedSnapshot.size();
    // Asserted, not just expected, because the reads below use fixed offsets without bounds
    // checks.
    ASSERT_EQ(file.size(), snapshotEnd + Camera::kRecordSize + 4);
    EXPECT_EQ(Int32At(file, 0), 1);
    EXPECT_EQ(FloatAt(file, 4), 0.4f) << "bar colour";
    EXPECT_EQ(FloatAt(file, 8), 12.5f) << "energy bar";
    EXPECT_EQ(FloatAt(file, 12), 3.25f) << "play time";
    EXPECT_EQ(Int32At(file, 16), 0);
    EXPECT_EQ(Int32At(file, 20), 0);
    EXPECT_EQ(Int32At(file, 24), 0);
    EXPECT_EQ(Int32At(file, 28), 1) << "paused";
    EXPECT_TRUE(std::equal(savedSnapshot.begin(), savedSnapshot.end(), file.begin() + 32));
    MemoryOutStream camera;
    // Leave has already run, so this relies on the screen's camera still holding the values that
    // were written.
    ASSERT_TRUE(screen->camera.Save(camera));
    EXPECT_TRUE(std::equal(camera.Bytes().begin(), camera.Bytes().end(),
                           file.begin() + static_cast<long>(snapshotEnd)));
    EXPECT_EQ(FloatAt(file, file.size() - 4), 1.75f) << "warning time";
}

TEST_F(GameplayContinue, ContinuingRestoresTheSameGameAndDeletesTheFile) {
    PlayAndLeave();
    const std::vector<uint8_t> file = ReadFile(kContinue);
    Enter(0);
    EXPECT_FALSE(FileExists(kContinue));
    EXPECT_EQ(Snapshot(), savedSnapshot);
    EXPECT_EQ(world->score, 4321);
    EXPECT_EQ(screen->paused, 1);
    EXPECT_EQ(screen->energyBar, 12.5f);
    EXPECT_EQ(screen->barColour, 0.4f);
    EXPECT_EQ(screen->playTime, 3.25f);
    EXPECT_EQ(screen->warningTime, 1.75f);
    EXPECT_EQ(screen->camera.elapsed, 2.0f);
    EXPECT_EQ(screen->camera.bits, kCameraLeft);
    EXPECT_EQ(world->player.minX, -0.1f) << "the ship's bounds are the camera's limits";
    EXPECT_EQ(world->player.maxX, 0.1f);
    // The screen has an enemyList of its own beside the world's, and after loading the two must
    // agree.
    EXPECT_EQ(screen->enemyList, world->Enemies());
    ASSERT_NE(world->player.sprite, nullptr) << "the ship is bound to its sprite again";
    EXPECT_EQ(world->player.BulletCount(), kBulletPoolSize);

    // Leaving again at once writes the same file.
    screen->Leave();
    // Byte equality covers every saved value at once, including those not checked one by one
    // above.
    EXPECT_EQ(ReadFile(kContinue), file);
}

TEST_F(GameplayContinue, NewGameChoiceIgnoresAndKeepsTheFile) {
    PlayAndLeave();
    Enter(1);
    EXPECT_TRUE(FileExists(kContinue));
    EXPECT_EQ(world->phase, kPhaseIntro);
    EXPECT_EQ(world->score, 0);
    EXPECT_EQ(screen->paused, 0);
}

TEST_F(GameplayContinue, DamagedOrForeignRecordsStartANewGame) {
    PlayAndLeave();
    const std::vector<uint8_t> good = ReadFile(kContinue);
    const size_t cameraAt = 32 + savedSnapshot.size();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Keeps the first size bytes of the good file; size must not exceed its length.
    auto cut = [&](const char* what, size_t size) {
        cases.push_back({what, std::vector<uint8_t>(good.begin(), good.begin() + size)});
    };
    // Works on a copy, so each case carries a single fault and the good bytes stay intact for the
    // next.
    auto changed = [&](const char* what, auto change) {
        std::vector<uint8_t> bytes = good;
        change(&bytes);
        cases.push_back({what, bytes});
    };
    cut("the marker alone", 4);
    // Byte 22 lies inside the integer at offsets 20 to 23, so the cut splits a value.
    cut("cut in the screen's fields", 22);
    cut("cut in the world snapshot", 32 + savedSnapshot.size() / 2);
    cut("cut in the camera", cameraAt + 30);
    // Leaves three of the last float's four bytes.
    cut("without the warning time", good.size() - 1);
    changed("energy bar not a number", [](std::vector<uint8_t>* b) {
        PutFloat(b, 8, std::numeric_limits<float>::quiet_NaN());
    });
    // A finite number, so a test for NaN or infinity alone would let it through.
    changed("energy bar above full", [](std::vector<uint8_t>* b) { PutFloat(b, 8, 30.5f); });
    changed("infinite play time", [](std::vector<uint8_t>* b) {
        PutFloat(b, 12, std::numeric_limits<float>::infinity());
    });
    changed("saved with another stage file", [](std::vector<uint8_t>* b) {
        PutInt32(b, 32 + 12, 7);  // the snapshot's stage count
    });
    changed("camera not a number", [&](std::vector<uint8_t>* b) {
        PutFloat(b, cameraAt + 28, std::numeric_limits<float>::quiet_NaN());
    });
    changed("warning time not a number", [](std::vector<uint8_t>* b) {
        PutFloat(b, b->size() - 4, std::numeric_limits<float>::quiet_NaN());
    });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kContinue, c.bytes);
        // The log carries over from case to case, so the line is counted against the length before
        // entering.
        const size_t logLines = LogLines().size();
        Enter(0);
        EXPECT_FALSE(FileExists(kContinue));
        EXPECT_EQ(world->phase, kPhaseIntro);
        EXPECT_EQ(world->stageNumber, 0);
        EXPECT_EQ(world->score, 0);
        EXPECT_EQ(world->player.hitPoints, 100);
        EXPECT_EQ(screen->paused, 0);
        EXPECT_EQ(screen->energyBar, kFullEnergyBar);
        EXPECT_EQ(screen->warningTime, 0.0f);
        EXPECT_EQ(screen->camera.minX, 0.0f);
        EXPECT_EQ(screen->camera.maxX, 0.0f);
        EXPECT_EQ(LogLines().size(), logLines + 1);
        // The new game plays into stage 1 as any other.
        screen->Update(1.6f, 0);
        EXPECT_EQ(world->phase, kPhasePlay);
        EXPECT_EQ(world->EnemyCount(), 3);
        EXPECT_EQ(screen->enemyList, world->Enemies());
    }
}

// Unlike a damaged record under marker 1, these files add nothing to the log.
TEST_F(GameplayContinue, OtherMarkersLoadNothingButTheFileGoes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"short marker", {1, 0}},
        {"marker 0", {0, 0, 0, 0}},
        {"marker 2 with a name", {2, 0, 0, 0, 3, 0, 0, 0, 'Z', 'O', 'Q'}},
        {"marker 7", {7, 0, 0, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kContinue, c.bytes);
        Enter(0);
        EXPECT_FALSE(FileExists(kContinue));
        EXPECT_EQ(world->phase, kPhaseIntro);
        EXPECT_EQ(world->stageNumber, 0);
        EXPECT_TRUE(LogLines().empty());
    }
}

TEST_F(GameplayContinue, FinishedGamesSaveNothing) {
    for (int32_t phase : {kPhaseGameOver, kPhaseAllClear}) {
        SCOPED_TRACE(phase);
        EnterPlaying();
        world->phase = phase;
        screen->Leave();
        EXPECT_FALSE(FileExists(kContinue));
    }
    // The intro, play and stage clear all save.
    for (int32_t phase : {kPhaseIntro, kPhasePlay, kPhaseStageClear}) {
        SCOPED_TRACE(phase);
        EnterPlaying();
        world->phase = phase;
        screen->Leave();
        ASSERT_TRUE(FileExists(kContinue));
        EXPECT_EQ(Int32At(ReadFile(kContinue), 0), 1);
        Enter(0);
        EXPECT_EQ(world->phase, phase);
    }
}

TEST_F(GameplayContinue, LeaveWithoutADataFolderSkipsTheFile) {
    EnterPlaying();
    // Removed only after the game is running, so that it is the save that meets the missing
    // folder.
    std::filesystem::remove_all(Path("Data"));
    screen->Leave();
    EXPECT_FALSE(FileExists(kContinue));
}

// The saved game's rules go in their own file beside the continue file: a
// continued game keeps the rules it was started with whatever the settings
// say now, and without a usable rules file takes the settings' rules.
TEST_F(GameplayContinue, AContinuedGameKeepsItsRules) {
    const std::string kRules = "Data/ContinueRules.dat";
    struct Case {
        bool startedClassic;
        std::vector<uint8_t> rulesFile;  // empty: as the game wrote it; {0xFF}: none
        bool continuedClassic;
    };
    const Case cases[] = {
        {false, {}, false},
        {true, {}, true},
        {false, {0xFF}, true},
        {false, {9, 0, 0, 0}, true},
        {false, {1, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startedClassic << " " << c.rulesFile.size());
        context->settings.classicScoring = c.startedClassic;
        PlayAndLeave();
        ASSERT_TRUE(FileExists(kRules));
        EXPECT_EQ(Int32At(ReadFile(kRules), 0), c.startedClassic ? 0 : 1);
        // {0xFF} is a signal to this loop and is never written to disk; an empty vector leaves the
        // game's own file in place.
        if (c.rulesFile == std::vector<uint8_t>{0xFF}) {
            std::remove(Path(kRules).c_str());
        } else if (!c.rulesFile.empty()) {
            WriteFile(kRules, c.rulesFile);
        }
        // The settings have changed since.
        context->settings.classicScoring = !c.startedClassic;
        Enter(0);
        EXPECT_EQ(world->rules == ScoreRules::Classic, c.continuedClassic);
        EXPECT_EQ(world->score, 4321);
        EXPECT_FALSE(FileExists(kRules)) << "gone with the continue file";
    }
    // A finished game leaves neither.
    PlayAndLeave();
    Enter(0);
    world->phase = kPhaseGameOver;
    world->phaseClock = 100.0f;
    // The game ends within a frame here, without the test calling Leave.
    RunFrames(1);
    EXPECT_FALSE(FileExists(kRules));
}

}  // namespace
}  // namespace gameplaytest
