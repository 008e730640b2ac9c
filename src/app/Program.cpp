// The program entry, the window procedure and the main loop.
#include "app/Program.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/Folders.h"
#include "app/GameApp.h"
#include "app/ReplayRun.h"
#include "context/GameContext.h"
#include "context/InputState.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "state/State.h"
#include "util/Log.h"
#include "util/System.h"

namespace {

// Carries one run of the game from the command line to its exit code. Start builds the application
// object and the window, Pass then either dispatches a message or runs an idle pass that may
// advance and draw a frame, and Finish takes everything down. The static window procedure finds
// its object through a process-wide pointer. Messages set the visible and active flags there, and
// these decide whether the loop polls or waits and whether a frame runs. The quit message, or an
// update or render that returns false, ends the loop.
constexpr const char* kWindowClass = "KestromClassGame";
constexpr const char* kWindowTitle = "Zarnoth";

// The started program the window procedure serves.
Program* running = nullptr;

}  // namespace

Program::Program() = default;

Program::Program(AddStates addStatesHook) : addStates(std::move(addStatesHook)) {}

Program::Program(const LaunchOptions& launchOptions, AddStates addStatesHook)
    : options(launchOptions), addStates(std::move(addStatesHook)) {}

Program::~Program() {
    // Without this, destroying a started program would leave `running` pointing at an object that
    // no longer exists.
    if (started) {
        Finish();
    }
}

GameContext* Program::Context() const {
    return app ? app->Game() : nullptr;
}

bool Program::Fail(const std::string& reason) {
    platform::ShowFatalError(reason);
    startExitCode = 1;
    return false;
}

bool Program::Start() {
    startExitCode = 0;
    if (started || running != nullptr) {
        return false;
    }
    if (platform::FindAndActivateRunningInstance(kWindowClass, kWindowTitle)) {
        std::fputs("Zarnoth is already running; brought it to the front\n", stdout);
        std::fflush(stdout);
        return false;
    }
    std::string problem;
    if (!SetUpFolders(FolderRequest{options.dataFolder, options.userFolder}, &problem)) {
        return Fail(problem);
    }
    std::vector<uint8_t> replay;
    // The replay is read before any window opens, so a file that cannot be played ends the start
    // with a line on stderr. The bytes wait in `replay` until the gameplay state exists to take
    // them.
    if (!options.replayFile.empty() && !ReadReplayFile(options.replayFile, &replay, &problem)) {
        std::fprintf(stderr, "zarnoth: %s\n", problem.c_str());
        startExitCode = kReplayExitDamaged;
        return false;
    }
    platform::WindowOptions windowOptions;
    windowOptions.scale = options.scale;
    windowOptions.fullscreen = options.screen == LaunchOptions::Screen::Fullscreen;
    platform::SetWindowOptions(windowOptions);

    app.reset(new (std::nothrow) GameApp());
    if (!app) {
        return Fail("not enough memory to start");
    }
    // Set before the window is created, so that a message delivered during creation already
    // reaches HandleMessage, where size and activation messages set the flags the loop depends on.
    running = this;
    started = true;
    window = platform::CreateGameWindow(kWindowClass, kWindowTitle, platform::ScreenWidth(),
                                        platform::ScreenHeight(), &Program::WindowProcedure);
    if (window == nullptr) {
        app.reset();
        running = nullptr;
        // `started` must be false again on each failed start, otherwise the destructor would call
        // Finish, which uses `app` without a null check.
        started = false;
        return Fail("cannot open the game's window: " + platform::WindowFailure());
    }
    if (!app->Init()) {
        WriteLog("Failed to create share data");
        app.reset();
        platform::DestroyGameWindow(window);
        window = nullptr;
        running = nullptr;
        started = false;
        return Fail("not enough memory to start");
    }
    app->OpenDisplay(window);
    app->LoadSettings();
    app->CreateStates();
    if (!options.replayFile.empty() && app->Gameplay() != nullptr) {
        // Straight from the load screen into the replay.
        app->Gameplay()->PlayReplay(std::move(replay), ReplayMode::Watch);
        app->Game()->afterLoadScreen = kScreenGameplay;
    }
    if (addStates) {
        addStates(*app->Game());
    }
    app->LoadSounds();
    app->Update(0.0f, 0);
    platform::ShowGameWindow(window);
    return true;
}

bool Program::Pass() {
    if (!started || loopEnded) {
        return false;
    }
    platform::Message message;
    bool retrieved;
    // A visible window only polls, so an empty queue leads to an idle pass. A hidden one waits for
    // the next message instead of spinning.
    if (visible == 1) {
        retrieved = platform::PeekMessage(&message);
        if (retrieved) {
            lastMessage = message;
        }
    } else {
        // Blocks until a message arrives; false (for the quit message)
        // still retrieved one, and the idle pass below runs for it.
        platform::WaitMessage(&message);
        lastMessage = message;
        retrieved = message.code != platform::MsgQuit;
    }
    if (retrieved) {
        platform::DispatchMessage(message);
    } else {
        IdlePass();
    }
    // Checked after the dispatch or idle pass in both branches. No later message is read after the
    // quit message, so `lastMessage` still holds it when Finish takes the exit code from its
    // wParam.
    if (lastMessage.code == platform::MsgQuit) {
        loopEnded = true;
    }
    return !loopEnded;
}

bool Program::Frame() {
    // Pass returns true for a dispatched message as well as for an idle pass, so the counter tells
    // them apart. With three messages waiting in a visible window, three passes leave it unchanged
    // and the fourth raises it, which ends the call.
    const int before = idlePasses;
    while (Pass()) {
        if (idlePasses != before) {
            return true;
        }
    }
    return false;
}

void Program::IdlePass() {
    ++idlePasses;
    // The first idle pass starts the clock, so its dt is about zero and does not include the time
    // spent starting up.
    if (!idleStarted) {
        lastTick = platform::GetTickCount();
        idleStarted = true;
    }
    const uint32_t now = platform::GetTickCount();
    if (visible == 1 && active == 1) {
        // The subtraction is unsigned and survives the tick counter's wrap: from 0xFFFFFFF0 to
        // 0x00000010 is 32 ticks, giving a dt of 0.032.
        const float dt = static_cast<float>(now - lastTick) * 0.001f;
        ++framesRun;
        // A failed update skips the render. `endedByScreen` makes Finish return 0 rather than the
        // wParam of whichever message happened to come last.
        if (!app->Update(dt, 0) || !app->Render()) {
            loopEnded = true;
            endedByScreen = true;
        }
    }
    // Moved on even when no frame ran, so that idle passes of a visible but inactive window do not
    // add their time to the next dt.
    lastTick = now;
}

int Program::Finish() {
    if (!started) {
        return 0;
    }
    GameContext* context = app->Game();
    if (context != nullptr && context->current != nullptr) {
        context->current->SetNextState(kScreenShutDown);
    }
    // Setting the next state is only a request; this update carries it out, so it has to run while
    // the display and the application object still exist.
    app->Update(1.0f, 0);
    app->CloseDisplay();
    app.reset();
    // `running` is still set here, so a destroy message reaches HandleMessage and posts a quit.
    // That does not alter the exit code, because only Pass writes `lastMessage`.
    platform::DestroyGameWindow(window);
    window = nullptr;
    running = nullptr;
    started = false;
    loopEnded = true;
    if (endedByScreen) {
        return 0;
    }
    return static_cast<int>(lastMessage.wParam);
}

intptr_t Program::WindowProcedure(platform::Window window, uint32_t code, uintptr_t wParam,
                                  intptr_t lParam) {
    if (running == nullptr) {
        return platform::DefaultWindowProc(window, code, wParam, lParam);
    }
    return running->HandleMessage(window, code, wParam, lParam);
}

intptr_t Program::HandleMessage(platform::Window target, uint32_t code, uintptr_t wParam,
                                intptr_t lParam) {
    using namespace platform;
    switch (code) {
        case MsgDestroy:
            PostQuitMessage(0);
            return 0;
        case MsgSize:
            visible = (wParam == SizeMinimized || wParam == SizeMaxHide) ? 0 : 1;
            return 0;
        case MsgActivate:
            // Only the low 16 bits decide: a wParam of 0x00010000 counts as a loss of focus.
            if ((wParam & 0xFFFF) != 0) {
                active = 1;
                if (app) {
                    app->FocusChanged(true);
                }
            } else {
                active = 0;
                WriteLog("Deactivate");
                if (app) {
                    // No frames run until the focus returns: the screen's
                    // answer to the loss (the quit menu over a paused game)
                    // is drawn now.
                    app->FocusChanged(false);
                    app->Render();
                }
            }
            return 0;
        case MsgEraseBackground:
            // Answered here so that the default handling does not erase the picture between
            // frames.
            return 0;
        case MsgCommand:
            if ((wParam & 0xFFFF) == CommandClose) {
                PostQuitMessage(0);
                return 1;
            }
            return DefaultWindowProc(target, code, wParam, lParam);
        default:
            break;
    }
    // `app` is null before it is created and while the window is being destroyed. The cases above
    // check for that themselves or do not use it; those below rely on this test.
    if (!app) {
        return DefaultWindowProc(target, code, wParam, lParam);
    }
    switch (code) {
        case MsgPaint:
            app->Render();
            // The default procedure still runs after the drawing. By the Win32 convention it marks
            // the area as painted, without which paint messages would keep coming.
            return DefaultWindowProc(target, code, wParam, lParam);
        case MsgKeyDown:
            app->KeyDownEvent(static_cast<uint32_t>(wParam));
            return 0;
        case MsgKeyUp:
            app->KeyUpEvent(static_cast<uint32_t>(wParam));
            return 0;
        case MsgChar:
            app->CharEvent(static_cast<uint32_t>(wParam));
            return 0;
        case MsgPadButtonDown:
            app->ButtonDownEvent(static_cast<uint32_t>(wParam));
            return 0;
        case MsgPadButtonUp:
            app->ButtonUpEvent(static_cast<uint32_t>(wParam));
            return 0;
        case MsgMouseMove:
            app->StylusMoveEvent(wParam, StylusPoint(lParam, app->PixelDoubling()));
            return 0;
        case MsgLButtonDown:
            app->StylusDownEvent(wParam, StylusPoint(lParam, app->PixelDoubling()));
            return 0;
        case MsgLButtonUp:
            app->StylusUpEvent(wParam, StylusPoint(lParam, app->PixelDoubling()));
            return 0;
        default:
            return DefaultWindowProc(target, code, wParam, lParam);
    }
}

int GameMain(int argc, const char* const* argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Wrong:
            std::fprintf(stderr, "zarnoth: %s\n%s", line.error.c_str(), UsageText().c_str());
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    // A verify run branches off before a Program exists, so it never checks for a running instance
    // or opens a window.
    if (line.options.verify) {
        return VerifyReplay(line.options);
    }
    // Lives past GameMain: in the browser the page runs the loop after
    // main has returned, and RunMainLoop does not return there. Not an
    // object with static storage: a library that ends the process with
    // exit() (Xlib does when the X server goes away) would then run the
    // program's end from an exit handler, waiting for sound threads that
    // no longer run. Deleted here once the loop is over.
    Program* program = new Program(line.options, Program::AddStates{});
    int code = 0;
    if (!program->Start()) {
        code = program->StartExitCode();
    } else {
        // The lambdas capture nothing; the program reaches them through the void pointer, which is
        // why it must outlive the loop.
        code = platform::RunMainLoop([](void* p) { return static_cast<Program*>(p)->Frame(); },
                                     [](void* p) { return static_cast<Program*>(p)->Finish(); },
                                     program);
    }
    delete program;
    return code;
}
