// Replays from the command line: reading the file named by --replay, and
// the verify run of --replay FILE --headless --verify, which plays the
// replay without a window (no display, no sound) as fast as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/GameplayState.h"

// Exit codes of a verify run (and of a replay that cannot be played).
constexpr int kReplayExitMatched = 0;
constexpr int kReplayExitDamaged = 2;
constexpr int kReplayExitDesync = 3;

// Reads the replay at the native path and checks it from header to end
// (CheckReplay). False with *problem, one line, when it cannot be read, is
// larger than any replay or is damaged.
bool ReadReplayFile(const std::string& nativePath, std::vector<uint8_t>* bytes,
                    std::string* problem);

// Plays the replay (checked by CheckReplay) without a window, with the
// content of the folders set up already (SetUpFolders), and returns how it
// ended. *finalSnapshot (may be null) gets the world snapshot as the replay
// left it.
ReplayResult PlayReplayWithoutWindow(std::vector<uint8_t> bytes,
                                     std::vector<uint8_t>* finalSnapshot);

// The verify run: the folders as the game finds them, the content loaded,
// then the gameplay screen plays the replay frame after frame without a
// window, checking every check record. Prints the frames played and the
// final score on stdout (a desync or damage on stderr too) and returns
// 0 when every check record matched, 3 on a desync, 2 for a damaged file,
// 1 when the game's content cannot be found.
int VerifyReplay(const LaunchOptions& options);
