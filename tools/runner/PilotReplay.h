// A game flown by the pilot on the game's keys and recorded by the gameplay
// screen as every game is: the attract demos of the built Data and the
// replay tests' stage clear are made with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameplayState;

struct PilotGame {
    int32_t stage = 1;  // the stage the new game starts at (1-based)
    // The manager's seed that the game's own seed is drawn from, as the
    // game draws it (with the headless clock as the caller left it: the
    // same seed on a freshly reset machine gives the same game).
    uint32_t seed = 0;
    int skill = 2;            // PilotSkillLevel
    int maxFrames = 60 * 60;  // frames of kPilotFrameMs at most
    // Checked after every frame: true ends the game there. May be empty.
    std::function<bool(const GameplayState&)> done;
};

// The length of each frame of the recorded games, in ms.
constexpr int kPilotFrameMs = 16;

// Plays the game without a window or sound, with the folders set up
// already (SetUpFolders; the player's files go to the user folder, which
// gets the game's last replay and saved game as after any game), and
// gives the replay as its file holds it. It ends after maxFrames, when
// `done` says so, or when the game leaves the gameplay screen (game over).
// False with *error when the game cannot run or its replay is unsound.
bool RecordPilotGame(const PilotGame& game, std::vector<uint8_t>* replay, std::string* error);
