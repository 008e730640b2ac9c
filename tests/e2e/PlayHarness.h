// End-to-end play: the real program on the headless machine with a copy of
// the built Data, driven by keys and the pen as a player would, from the
// title screen through the level selection into a game.
//
// Until the game's own ships, enemies and stages are part of the built
// Data, the copy is completed with the stand-ins of kit/PlayStandIns.h for what
// it lacks; whatever the built Data does hold is used as it is. StandIns()
// tells which case a test runs in.
//
// Set ZARNOTH_PLAY_FRAMES to a folder to have Shot() save PNG frames there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "game/StageFormat.h"
#include "platform/Platform.h"
#include "support/GameHarness.h"

namespace playtest {

// The keys of the default bindings.
constexpr uint32_t kVkQuitMenu = platform::VkEscape;  // KeyA
constexpr uint32_t kVkBomb = platform::VkX;           // KeyB
constexpr uint32_t kVkFire = platform::VkZ;           // KeyC
constexpr uint32_t kVkStart = platform::VkReturn;

// Frames of 16 ms: about a minute of play.
constexpr int kMinute = 3750;

class PlaySession {
public:
    PlaySession();

    // Replaces the stage file of the scratch Data (before Boot).
    void UseStages(const StageFileDesc& stages);
    // Boots the program (at the load screen). False when it ended at once.
    bool Boot();
    bool StandIns() const { return standIns; }

    // Runs 16 ms frames until the condition holds (checked after every
    // frame); false when it did not within maxFrames or the program ended.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    bool RunUntilScreen(const std::string& name, int maxFrames = 1000);
    void RunFrames(int n) { game.RunFrames(n); }

    // Presses the key every half second until the named screen is current
    // (menus take keys only once they are open); false after 40 presses.
    bool PressUntilScreen(uint32_t vk, const std::string& name);
    // From the title screen, the main menu or the level selection into the
    // gameplay screen, taking the first item each time (at the level
    // selection: continue when a game is saved, else stage 1).
    bool StartGame();
    // The same, choosing stage k at the level selection (no game may be
    // saved, so that item k is stage k).
    bool StartGameAtStage(int k);
    // Runs the intro until the ship is steerable in stage 1.
    bool PlayUntilSteering();

    GameplayState& Gameplay();
    World& TheWorld() { return Gameplay().world; }
    Ship& Player() { return TheWorld().player; }
    bool InGame() { return game.CurrentStateName() == kScreenGameplay; }
    // Enemy bullets in flight.
    int EnemyShots();
    int PlayerShots();
    // The world snapshot as it stands.
    std::vector<uint8_t> Snapshot();

    // Saves the last frame as <name>.png in the frames folder, if one is set.
    void Shot(const std::string& name);

    GameHarness game;

private:
    void AddStandIns();

    bool standIns = false;
};

}  // namespace playtest
