// The program: start-up, the window procedure, the main loop and shut-down.
//
// GameMain() reads the command line and runs the whole program. Tests and
// tools drive a Program step by step instead:
//     Program program;                  // or Program(options, addStates)
//     if (program.Start()) {
//         while (program.Pass()) { ... inject input, move the clock ... }
//     }
//     int exitCode = program.Finish();
// Only one Program may be started at a time: the window procedure reaches
// it through a process-wide pointer set by Start and cleared by Finish.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/Platform.h"

class GameApp;
class GameContext;

class Program {
public:
    // Called after the game's screens are registered and before the sounds
    // load and the first update runs: tests and tools register their own
    // states here and may choose another start state.
    using AddStates = std::function<void(GameContext& context)>;

    Program();
    explicit Program(AddStates addStates);
    Program(const LaunchOptions& options, AddStates addStates);
    // Finishes the program when it was started and not finished.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Single-instance check, the folders (Folders.h), window, application
    // object, context, display, settings, screens, sounds, the first update
    // (dt 0, entering the start screen), then shows the window. False when
    // the program must end at once; StartExitCode() then says with which code.
    bool Start();
    // After a Start that returned false: 0 when a game already running took
    // over (which was said on stdout), 1 when the game cannot run (the
    // reason was shown through platform::ShowFatalError).
    int StartExitCode() const { return startExitCode; }
    // One pass of the main loop: dispatches one message, or when none is
    // waiting runs one idle pass (a frame when the window is visible and
    // active). False once the loop has ended.
    bool Pass();
    // One frame of the main loop: passes until the messages waiting have
    // been dispatched and one idle pass has run. False once the loop has
    // ended. Calling it until it returns false runs the same passes as
    // calling Pass; where the system drives the loop (the browser, once
    // per display refresh) it is the loop's body.
    bool Frame();
    // Shut-down: sends the current screen to kScreenShutDown so it receives Leave,
    // closes the display and destroys the application object and window.
    // Returns the exit code: the quit message's code when the loop ended on
    // it, 0 when a screen ended the program (a failed update or render).
    int Finish();

    // Null before Start and after Finish.
    GameApp* App() const { return app.get(); }
    GameContext* Context() const;
    platform::Window Window() const { return window; }
    bool Visible() const { return visible != 0; }
    bool Active() const { return active != 0; }
    bool LoopEnded() const { return loopEnded; }
    // Frames (update and render) run by the main loop so far.
    int FramesRun() const { return framesRun; }
    // Idle passes (with or without a frame) run by the main loop so far.
    int IdlePasses() const { return idlePasses; }

    static intptr_t WindowProcedure(platform::Window window, uint32_t code, uintptr_t wParam,
                                    intptr_t lParam);

private:
    intptr_t HandleMessage(platform::Window window, uint32_t code, uintptr_t wParam,
                           intptr_t lParam);
    void IdlePass();

    // Ends a start that cannot go on: shows why and remembers exit code 1.
    bool Fail(const std::string& reason);

    LaunchOptions options;
    AddStates addStates;
    int startExitCode = 0;
    platform::Window window = nullptr;
    int visible = 0;
    int active = 0;
    std::unique_ptr<GameApp> app;
    uint32_t lastTick = 0;
    bool idleStarted = false;
    platform::Message lastMessage;
    bool started = false;
    bool loopEnded = false;
    bool endedByScreen = false;
    int framesRun = 0;
    int idlePasses = 0;
};

// Runs the whole program for its command line (argv[0] is the program's
// name) and returns its exit code: --help and --version print their text
// and return 0, a wrong command line prints the mistake and the usage to
// stderr and returns 2; otherwise the game runs (StartExitCode when it
// cannot start, Finish's code when it ran).
int GameMain(int argc, const char* const* argv);
