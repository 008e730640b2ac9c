// zdc shots: runs the real game on the headless machine with a built Data
// folder and saves frames as PNG at the moments a small script names; and
// what the runners share: a scratch game folder and the step of one frame.
#pragma once

#include <filesystem>
#include <string>

class Program;

// Script lines (one command each, '#' starts a comment):
//   replay FILE         (only as the first command) start the program as
//                       "--replay FILE" does; FILE from the script's folder
//   replay-frame N      run frames until the replay has played its frame N
//                       and print "replay frame N: program frame K"
//   wait SECONDS        run frames of 16 ms for that long (virtual clock)
//   frames N            run N frames
//   key NAME            press and release a key
//   hold NAME / release NAME
//   button NAME         press and release a controller button (a, start, dpup, ...)
//   type TEXT           type the rest of the line on the keyboard
//   focus 0|1           the window loses or gains the focus
//   tap X Y             stylus down and up at (X, Y)
//   down X Y / move X Y / up X Y   the stylus touches, drags, lifts
//   shot FILE.png       save the last presented frame into the output folder
//   write PATH HEX...   write a file into the game folder (e.g. Data/Continue.dat)
//   report-frames       print how many frames ran and their mean and largest
//                       time in the program's passes (for the web benchmark)
// Key names: enter, up, down, left, right, a, b, c, app1..app4 (the
// handheld's keys, on their default keys), or a key's own name of one word
// (Escape, Space, Backspace, W, 7).
bool RunShots(const std::string& scriptPath, const std::string& dataDir, const std::string& outDir,
              std::string* error);

// The length of one frame of the headless runs, in ms of the virtual clock.
constexpr int kRunFrameMs = 16;
// Runs one frame: moves the virtual clock on by kRunFrameMs and passes the
// program's loop until a frame ran. False when the game ended.
bool RunGameFrame(Program& program);

// What RunGameFrame measured since the runner started: wall time in the
// program's passes, without the clock's move.
struct FrameTimes {
    int frames = 0;
    double totalMs = 0.0;
    double maxMs = 0.0;
};
FrameTimes RunFrameTimes();

// A scratch game folder for running the game from a built Data folder:
// "<temp>/zarnoth_zdc_TAG_<pid>" with a copy of dataDir as Data and an empty Log,
// and the headless machine reset with its program inside. False with
// *error, leaving nothing behind, when it cannot be made. The caller
// removes the folder.
bool MakeScratchGame(const std::string& tag, const std::string& dataDir,
                     std::filesystem::path* folder, std::string* error);
