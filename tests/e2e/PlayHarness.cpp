// The end-to-end play session: stand-in content where the built Data has
// none yet, and the walk from the title screen into a game.
#include "PlayHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/StageWriter.h"
#include "kit/PlayStandIns.h"
#include "util/Stream.h"

namespace playtest {

// The setup is in a method of its own because the ASSERT macros return from the function they are
// in, which a constructor does not allow.
PlaySession::PlaySession() {
    AddStandIns();
}

// Must run before Boot so that the files are in place when the program starts. A failed assertion
// leaves before standIns is set.
void PlaySession::AddStandIns() {
    const String data = String(game.Folder().c_str()) + "Data\\";
    bool spritesAdded = false;
    ASSERT_TRUE(standin::AddSprites(data, &spritesAdded))
        << "cannot complete the built Data's sprite collection";
    const bool stagesMissing = !game.FileExists("Data/Game.stg");
    if (stagesMissing) {
        ASSERT_TRUE(WriteStageFile(data + "Game.stg", standin::StandInStages()));
    }
    standIns = spritesAdded || stagesMissing;
}

void PlaySession::UseStages(const StageFileDesc& stages) {
    ASSERT_TRUE(WriteStageFile(String(game.Folder().c_str()) + "Data\\Game.stg", stages));
}

bool PlaySession::Boot() {
    return game.Boot();
}

// The condition is tested after each frame, so one that already holds still costs a frame. False
// means the limit was reached or the program ended.
bool PlaySession::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (game.RunFrames(1) != 1) {
            return false;
        }
        if (condition()) {
            return true;
        }
    }
    return false;
}

bool PlaySession::RunUntilScreen(const std::string& name, int maxFrames) {
    if (game.CurrentStateName() == name) {
        return true;
    }
    return RunUntil([&] { return game.CurrentStateName() == name; }, maxFrames);
}

bool PlaySession::PressUntilScreen(uint32_t vk, const std::string& name) {
    // A menu takes its key only once it has opened: press until it answers.
    for (int tries = 0; tries < 40 && game.CurrentStateName() != name; ++tries) {
        game.Press(vk);
        RunUntilScreen(name, 30);
    }
    return game.CurrentStateName() == name;
}

bool PlaySession::StartGame() {
    return StartGameAtStage(1);
}

// Can be called from the title, the main menu or the level selection, since each step is skipped
// when already passed. Stages count from 1, taking the level selection to open on stage 1: k = 3
// presses Down twice.
bool PlaySession::StartGameAtStage(int k) {
    if (game.CurrentStateName() != kScreenMainMenu &&
        game.CurrentStateName() != kScreenChooseLevel && !RunUntilScreen(kScreenTitle, 1000)) {
        ADD_FAILURE() << "no title screen; at " << game.CurrentStateName();
        return false;
    }
    if (game.CurrentStateName() == kScreenTitle && !PressUntilScreen(kVkStart, kScreenMainMenu)) {
        ADD_FAILURE() << "no main menu; at " << game.CurrentStateName();
        return false;
    }
    if (game.CurrentStateName() == kScreenMainMenu &&
        !PressUntilScreen(kVkStart, kScreenChooseLevel)) {
        ADD_FAILURE() << "no level selection; at " << game.CurrentStateName();
        return false;
    }
    if (k > 1) {
        // The menu takes keys once it has slid in.
        RunFrames(120);
        for (int i = 1; i < k; ++i) {
            game.Press(platform::VkDown);
            // A frame after each press lets the menu see the presses one by one.
            RunFrames(1);
        }
    }
    if (!PressUntilScreen(kVkStart, kScreenGameplay)) {
        ADD_FAILURE() << "no game started; at " << game.CurrentStateName();
        return false;
    }
    return true;
}

// The play phase alone is not enough: the ship may still be entering.
bool PlaySession::PlayUntilSteering() {
    return RunUntil(
        [&] { return TheWorld().phase == kPhasePlay && Player().animationState != kShipEntering; },
        kMinute);
}

GameplayState& PlaySession::Gameplay() {
    State* state = game.Context().FindState(kScreenGameplay);
    EXPECT_NE(state, nullptr);
    return *static_cast<GameplayState*>(state);
}

int PlaySession::EnemyShots() {
    int shots = 0;
    World& world = TheWorld();
    for (int j = 0; j < world.EnemyCount(); ++j) {
        const EnemyShip& enemy = world.Enemies()[j];
        // An enemy's own state is not looked at, so active bullets count for every enemy in the
        // list.
        for (int slot = 0; slot < enemy.BulletCount(); ++slot) {
            shots += enemy.BulletAt(slot).active != 0 ? 1 : 0;
        }
    }
    return shots;
}

int PlaySession::PlayerShots() {
    int shots = 0;
    for (int slot = 0; slot < Player().BulletCount(); ++slot) {
        shots += Player().BulletAt(slot).active != 0 ? 1 : 0;
    }
    return shots;
}

std::vector<uint8_t> PlaySession::Snapshot() {
    MemoryOutStream out;
    EXPECT_TRUE(TheWorld().SaveSnapshot(out));
    return out.Bytes();
}

void PlaySession::Shot(const std::string& name) {
    const char* folder = std::getenv("ZARNOTH_PLAY_FRAMES");
    // Without the variable, or with it empty, no picture is written.
    if (folder != nullptr && folder[0] != 0) {
        game.SaveFramePng(std::string(folder) + "/" + name + ".png");
    }
}

}  // namespace playtest
