// Scripted screenshots of the real game on the headless backend.
#include "Shots.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/GameApp.h"
#include "app/Program.h"
#include "game/GameplayState.h"
#include "kit/GameFolder.h"
#include "kit/Scratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace {

// Plays a line-by-line script against the real program on the headless platform. RunShots copies
// the built data into a scratch folder, looks ahead in the script for a replay to start with, then
// turns each line into posted input, a saved picture, a written file or a run of frames. Posted
// input moves no time by itself: commands that run frames go through RunGameFrame, which steps the
// virtual clock and adds to the frame times shared by the whole process. The first failing line
// stops the script, yet the program, the headless state and the scratch folder are still wound
// down in that order.
bool KeyCode(const std::string& name, uint32_t* vk) {
    // The handheld's key names, on the keys that play them by default.
    static const std::map<std::string, uint32_t> keys = {
        {"enter", platform::VkReturn}, {"up", platform::VkUp},       {"down", platform::VkDown},
        {"left", platform::VkLeft},    {"right", platform::VkRight}, {"a", platform::VkEscape},
        {"b", platform::VkX},          {"c", platform::VkZ},         {"app1", platform::VkEscape},
        {"app2", platform::VkX},       {"app3", platform::VkZ},      {"app4", platform::VkSpace},
    };
    // The handheld names win over the platform's own: "a" gives Escape here and never reaches
    // KeyFromName.
    auto it = keys.find(name);
    if (it != keys.end()) {
        *vk = it->second;
        return true;
    }
    *vk = platform::KeyFromName(name);
    // VkNone stands for an unknown name, so the caller must look at the result before it uses *vk.
    return *vk != platform::VkNone;
}

// The replay a script plays: its first command "replay FILE", FILE taken
// from the script's folder when relative. Empty when it plays none.
std::string ScriptReplay(const std::string& scriptPath) {
    // The script is opened a second time here, because the replay has to be known before the
    // Program is built, while RunShots reads its lines only afterwards.
    std::ifstream script(scriptPath);
    std::string line;
    while (std::getline(script, line)) {
        // Without a '#', find gives npos, the largest size there is, and min keeps the whole line;
        // "wait 1 # x" is cut to "wait 1 ".
        line.resize(std::min(line.size(), line.find('#')));
        std::istringstream words(line);
        std::string cmd, file;
        if (!(words >> cmd)) {
            continue;
        }
        // The first line that holds a word decides: any other command there means that the script
        // plays no replay.
        if (cmd != "replay" || !(words >> file)) {
            return "";
        }
        const fs::path path(file);
        // For a script "shots/a.txt", the line "replay run.rep" gives "shots/run.rep".
        return (path.is_absolute() ? path : fs::path(scriptPath).parent_path() / path).string();
    }
    return "";
}

}  // namespace

namespace {
// The time the frames run so far took in the program's passes.
FrameTimes frameTimes;
}  // namespace

FrameTimes RunFrameTimes() {
    return frameTimes;
}

// The clock moves once per call, before the first pass, so each frame sees kRunFrameMs more
// however many passes it takes. A change in FramesRun is the sign that a frame ran.
bool RunGameFrame(Program& program) {
    platform::headless::AdvanceClock(kRunFrameMs);
    int before = program.FramesRun();
    // Started after the clock has moved; passes that ran no frame count towards the call in which
    // they happened.
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    // The limit keeps a program that never gets to a frame from hanging the runner; the call then
    // returns false, just as when Pass ends the game.
    for (int pass = 0; pass < 100000 && program.FramesRun() == before; ++pass) {
        if (!program.Pass()) {
            more = false;
            break;
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++frameTimes.frames;
    frameTimes.totalMs += ms;
    frameTimes.maxMs = std::max(frameTimes.maxMs, ms);
    return more && program.FramesRun() != before;
}

bool MakeScratchGame(const std::string& tag, const std::string& dataDir, fs::path* folder,
                     std::string* error) {
    if (!kit::MakeScratchFolder({.name = "zdc_" + tag}, folder, error)) {
        return false;
    }
    if (!kit::SetUpGameFolder(*folder, {.copyData = dataDir}, error)) {
        // With an error code, a failed removal neither throws nor replaces the set-up's message in
        // *error.
        std::error_code ec;
        fs::remove_all(*folder, ec);
        return false;
    }
    return true;
}

bool RunShots(const std::string& scriptPath, const std::string& dataDir, const std::string& outDir,
              std::string* error) {
    std::ifstream script(scriptPath);
    if (!script) {
        *error = "cannot read " + scriptPath;
        return false;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    fs::path folder;
    if (!MakeScratchGame("shots", dataDir, &folder, error)) {
        return false;
    }

    bool ok = true;
    LaunchOptions options;
    // Must be set before the Program below is constructed from these options.
    options.replayFile = ScriptReplay(scriptPath);
    {
        // With a replay the program starts as "--replay FILE" does: from
        // the load screen straight into its playback.
        Program program(options, nullptr);
        // A failed start only clears ok: the script loop is then skipped and the clean-up at the
        // end still runs.
        if (!program.Start()) {
            *error = "the game ended at start-up";
            ok = false;
        }
        // The script's frames count from here, as a page's test mode
        // counts its steps from its first frame.
        const int startFrames = program.FramesRun();
        // Frames that ran during the start are taken off the numbers that replay-frame prints.
        std::string line;
        int lineNo = 0;
        int firstCommandLine = 0;
        while (ok && std::getline(script, line)) {
            ++lineNo;
            size_t hash = line.find('#');
            if (hash != std::string::npos)
                line.resize(hash);
            std::istringstream words(line);
            std::string cmd;
            // Blank and comment lines count in lineNo, so messages name the right line, but they
            // are no commands: a replay line may follow them.
            if (!(words >> cmd))
                continue;
            if (firstCommandLine == 0)
                firstCommandLine = lineNo;
            // Gives messages such as "demo.txt:7: unknown key". It only records the failure and
            // clears ok; the branch that calls it has to leave by itself.
            auto fail = [&](const std::string& m) {
                *error = scriptPath;
                *error += ':' + std::to_string(lineNo) + ": ";
                *error += m;
                ok = false;
            };
            if (cmd == "wait" || cmd == "frames") {
                double amount = 0;
                if (!(words >> amount) || amount < 0) {
                    fail(cmd + " needs a number");
                    break;
                }
                // "frames" cuts off a fraction and "wait" rounds to the nearest frame: "wait 0.5"
                // is 500 / 16 = 31.25, so 31 frames, and "wait 1" is 62.5, so 63.
                int n =
                    cmd == "frames" ? int(amount) : int(std::lround(amount * 1000 / kRunFrameMs));
                for (int i = 0; i < n; ++i) {
                    if (!RunGameFrame(program)) {
                        fail("the game ended");
                        // Leaves only the loop over the frames; the cleared ok then ends the
                        // reading of the script.
                        break;
                    }
                }
            } else if (cmd == "replay") {
                // The replay was already handed over in the launch options, so nothing is started
                // here and only the command's place is checked.
                if (lineNo != firstCommandLine) {
                    fail("replay must be the script's first command");
                    break;
                }
            } else if (cmd == "replay-frame") {
                // Frames until the replay's playback has played its frame
                // N; says which of the program's frames that was, so a
                // page in its test mode can step to the same one.
                long target = 0;
                GameplayState* play = program.App() ? program.App()->Gameplay() : nullptr;
                if (!(words >> target) || target < 1) {
                    fail("replay-frame needs a frame number from 1");
                    break;
                }
                if (options.replayFile.empty() || play == nullptr) {
                    fail("replay-frame needs a replay started by the script's first command");
                    break;
                }
                // A target the playback has already passed runs no frame, and the current program
                // frame is printed for it.
                while (ok && play->PlaybackFrames() < uint32_t(target)) {
                    // Checked before each frame, since a replay that ended short of the target
                    // would otherwise keep this loop running for nothing.
                    if (play->PlaybackResult().outcome != ReplayOutcome::Playing) {
                        fail("the replay ended at its frame " +
                             std::to_string(play->PlaybackFrames()));
                    } else if (!RunGameFrame(program)) {
                        fail("the game ended");
                    }
                }
                if (ok) {
                    // If 3 frames had run by the start and 63 have run now, the program frame
                    // printed is 60.
                    std::printf("replay frame %ld: program frame %d\n", target,
                                program.FramesRun() - startFrames);
                    // Pushed out at once, so that a process reading the output through a pipe need
                    // not wait for the end of the run.
                    std::fflush(stdout);
                }
            } else if (cmd == "key" || cmd == "hold" || cmd == "release") {
                std::string name;
                uint32_t vk = 0;
                if (!(words >> name) || !KeyCode(name, &vk)) {
                    fail("unknown key");
                    break;
                }
                // A held key stays down until a release line names it. No frame runs in these
                // branches, so a script needs a "wait" or "frames" line after them before the game
                // can act on the key.
                if (cmd == "key")
                    platform::headless::PressKey(vk);
                else if (cmd == "hold")
                    platform::headless::PostKeyDown(vk);
                else
                    platform::headless::PostKeyUp(vk);
            } else if (cmd == "button") {
                std::string name;
                // PadButtonCount is no button of its own: it stands for an unknown name and here
                // for a missing one too.
                const uint32_t button =
                    words >> name ? platform::ButtonFromName(name) : platform::PadButtonCount;
                if (button == platform::PadButtonCount) {
                    fail("unknown button");
                    break;
                }
                platform::headless::PressButton(button);
            } else if (cmd == "type") {
                std::string text;
                // Blanks before the text are dropped and those inside it are kept. The line was
                // cut at '#' earlier, so that character cannot be typed.
                std::getline(words >> std::ws, text);
                platform::headless::TypeText(text);
            } else if (cmd == "focus") {
                int on = 0;
                if (!(words >> on)) {
                    fail("focus needs 0 or 1");
                    break;
                }
                platform::headless::PostRawMessage(platform::MsgActivate, on != 0 ? 1 : 0, 0);
                // Handled at once: without the focus no frame would run.
                const int idle = program.IdlePasses();
                // Passes the loop until the idle count changes or the program ends; the virtual
                // clock stands still meanwhile.
                while (program.IdlePasses() == idle && program.Pass()) {
                }
            } else if (cmd == "tap") {
                int x = 0, y = 0;
                if (!(words >> x >> y)) {
                    fail("tap needs x and y");
                    break;
                }
                platform::headless::Tap(x, y);
            } else if (cmd == "down" || cmd == "move" || cmd == "up") {
                int x = 0, y = 0;
                if (!(words >> x >> y)) {
                    fail(cmd + " needs x and y");
                    break;
                }
                if (cmd == "down")
                    platform::headless::PostStylusDown(x, y);
                else if (cmd == "move")
                    platform::headless::PostStylusMove(x, y);
                else
                    platform::headless::PostStylusUp(x, y);
            } else if (cmd == "report-frames") {
                const FrameTimes times = RunFrameTimes();
                std::printf("native frames %d mean %.4f ms max %.4f ms\n", times.frames,
                            times.frames > 0 ? times.totalMs / times.frames : 0.0, times.maxMs);
            } else if (cmd == "write") {
                // write PATH HEX...: a file of the scratch game folder, such
                // as a continue file the next screen will read.
                std::string rel, hex, all;
                if (!(words >> rel) || rel.find("..") != std::string::npos || rel[0] == '/') {
                    fail("write needs a path inside the game folder");
                    break;
                }
                // The digits may be split over words at will: "0102 03" is joined to "010203" and
                // gives three bytes.
                while (words >> hex)
                    all += hex;
                std::vector<char> bytes;
                // Stops before an odd last digit, which the check below refuses before the file is
                // opened. With no digits at all the file is written empty.
                for (size_t i = 0; i + 1 < all.size(); i += 2) {
                    bytes.push_back(char(std::strtol(all.substr(i, 2).c_str(), nullptr, 16)));
                }
                if (all.size() % 2) {
                    fail("write needs whole bytes in hex");
                    break;
                }
                // Lands in the scratch copy, so the built Data folder the run started from keeps
                // its own files.
                std::ofstream out(folder / rel, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(bytes.size()));
                if (!out)
                    fail("cannot write " + rel);
            } else if (cmd == "shot") {
                std::string name;
                if (!(words >> name)) {
                    fail("shot needs a file name");
                    break;
                }
                if (!platform::headless::SaveFramePng((fs::path(outDir) / name).string())) {
                    fail("cannot save " + name);
                }
            } else {
                fail("unknown command " + cmd);
            }
        }
        if (program.App())
            program.Finish();
    }
    // The block above has ended, so the Program is already destroyed when the headless state is
    // reset and the folder it ran in is removed.
    platform::headless::Reset();
    fs::remove_all(folder, ec);
    return ok;
}
