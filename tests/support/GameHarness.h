// End-to-end harness: runs the real program on the headless machine in a
// scratch game folder of its own, frame by frame.
//
//     TEST(Boot, Example) {
//         StateRecord probe;                      // outlives the screen
//         GameHarness game;                       // fresh folder and machine
//         ASSERT_TRUE(game.Boot([&](GameContext& context) {
//             context.AddState(new RecordingState("TEST_PROBE", &probe));
//             context.SetStartState("TEST_PROBE");
//         }));
//         game.RunFrames(3);                      // 3 frames of 16 ms each
//         game.Press(platform::VkReturn);         // key down, then up
//         game.RunFrames(1);                      // the frame that sees it
//         EXPECT_EQ(probe.inputAtUpdate.released[KeyStart], 1);
//         EXPECT_EQ(game.CurrentStateName(), "TEST_PROBE");
//         EXPECT_EQ(game.Finish(), 0);            // shut-down; exit code
//     }
//
// What it sets up, per harness object:
//  - a scratch folder under the test temp dir, unique per test and process,
//    holding a fake executable path (the program's folder is this folder),
//    "Data" (a copy of the built game's Data when it exists, unless
//    Options::copyData is false) and "Log";
//  - inside it the user folder "user" with its "Log" (unless
//    Options::makeUserFolder is false: the game then makes it as on a first
//    start), where the game keeps the player's files: name them with
//    Player("Sound.dat") in the file helpers below;
//  - a freshly reset headless machine (clock 0, no window, empty queue).
// Boot() starts the real Program: the game's own screens, then the test's
// hook (register test states, choose the start state), the sounds and the
// first update. Without a hook the game starts at its load screen.
//
// Frames: RunFrames(n, ms) moves the clock by ms and runs main-loop passes
// until the next frame ran, n times. Input posted before it is dispatched
// before that frame's update. The very first frame always sees dt 0.
//
// The destructor finishes a program still running, resets the machine and
// removes the folder, unless the test failed: then it is kept and its path
// printed, so the saved frames and log can be looked at.
//
// Everything runs on the test's thread; one harness at a time per process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "context/GameContext.h"
#include "kit/Scratch.h"
#include "platform/Platform.h"

class GameHarness {
public:
    struct Options {
        // Copy the built game's Data folder into the scratch folder.
        bool copyData = true;
        // Create "Double.zoq" beside the program (pixel doubling).
        bool pixelDoubling = false;
        // Create the user folder "user" and its "Log" before the start.
        bool makeUserFolder = true;
        // The command line's choices; an empty userFolder is "user" in the
        // scratch folder.
        LaunchOptions launch;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    // Whether the build made the game's Data (its sprite collection), which
    // tests of the whole game need.
    static bool BuiltDataExists();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // --- the scratch game folder (native paths) ---------------------------
    // The program's folder, with a trailing "/".
    const std::string& Folder() const { return folder; }
    // Native path of a file in the folder: Path("Data/Game.stg").
    std::string Path(const std::string& relative) const;
    // The name, relative to the folder, of one of the player's files in the
    // user folder: ReadFile(Player("Highscore.dat")).
    static std::string Player(const std::string& name);
    // Makes the folders above the file as needed.
    bool WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    bool FileExists(const std::string& relative) const;
    // The file's bytes; empty when it cannot be read.
    std::vector<uint8_t> ReadFile(const std::string& relative) const;
    // The messages of every log line written so far in the user folder's
    // Log (the text after the time and tab), oldest file first.
    std::vector<std::string> LogMessages() const;

    // --- the program ------------------------------------------------------
    // The command line's choices the next Boot starts with (Options::launch
    // with the user folder filled in); may be changed before Boot.
    LaunchOptions& Launch() { return launch; }
    // Starts the program. False when it ended at once; Finish() then
    // returns its start's exit code.
    bool Boot(Program::AddStates addStates = {});
    // Ends the program as Finish does and starts it again in the same
    // folder on a freshly reset machine, as a player starting the game
    // another time. False when it ended at once.
    bool Restart(Program::AddStates addStates = {});
    // Runs n frames of msPerFrame each; returns the frames that ran, fewer
    // when the loop ended or no frame could run (window hidden or inactive).
    int RunFrames(int n, uint32_t msPerFrame = 16);
    // Runs passes until the queue is empty and one idle pass ran, without
    // moving the clock. With the window visible and active that idle pass
    // is a frame. Returns false when the loop has ended.
    bool RunPending();
    // Whether the main loop is still running.
    bool Running() const;
    // Shut-down (the current screen gets Leave); returns the exit code.
    // Harmless to call twice (returns the first code).
    int Finish();

    // The program; the test fails if Boot was not called.
    Program& TheProgram();
    // The live context; the test fails if there is none.
    GameContext& Context();
    // The current state's name, "" when no state is current or no program.
    std::string CurrentStateName() const;

    // --- input (queued; dispatched by the next RunFrames/RunPending) -------
    void KeyDown(uint32_t vk);
    void KeyUp(uint32_t vk);
    void Press(uint32_t vk);            // down then up
    void PressButton(uint32_t button);  // a controller button, down then up
    void ButtonDown(uint32_t button);
    void ButtonUp(uint32_t button);
    // Types on the keyboard (platform::headless::TypeText).
    void TypeText(const std::string& text);
    // The window loses or gains the focus; handled at once (RunPending).
    void Focus(bool active);
    void StylusDown(int x, int y);
    void StylusMove(int x, int y);
    void StylusUp(int x, int y);
    void Tap(int x, int y);
    void Close();  // the window manager's close request

    // --- the screen -------------------------------------------------------
    // The last presented frame: 240 x 320 RGB565, top row first.
    const uint16_t* Frame() const;
    uint16_t Pixel(int x, int y) const;
    int FramesPresented() const;
    // Saves the last frame as a PNG; a relative name goes into the folder.
    bool SaveFramePng(const std::string& name) const;

private:
    // Passes are bounded so that a window that can never run a frame (shown
    // but inactive) ends RunFrames instead of spinning.
    static constexpr int kMaxPassesPerFrame = 100000;

    void MakeFolder(const Options& options);

    kit::ScratchFolder scratch;
    std::string folder;
    LaunchOptions launch;
    std::unique_ptr<Program> program;
    bool booted = false;
    bool finished = false;
    int exitCode = 0;
};
