// The end-to-end harness: scratch game folder, headless machine set-up and
// the frame-by-frame driving of the real program.
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/GameFolder.h"
#include "kit/TestScratch.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

GameHarness::GameHarness() : GameHarness(Options()) {}

// Takes one file as the sign of built data, whereas MakeFolder copies whenever the Data directory
// is there.
bool GameHarness::BuiltDataExists() {
    return fs::exists(fs::path(ZARNOTH_GAME_DIR) / "Data" / "Shooting.gan");
}

GameHarness::GameHarness(const Options& options) {
    MakeFolder(options);
}

// The program must finish and be destroyed while the headless platform still holds its state, so
// Reset comes after both. Keep has to be called in this body, because the scratch member is
// destroyed once the body ends.
GameHarness::~GameHarness() {
    Finish();
    program.reset();
    platform::headless::Reset();
    if (kit::TestFailed()) {
        std::fprintf(stderr, "game folder kept: %s\n", folder.c_str());
        scratch.Keep();
    }
}

void GameHarness::MakeFolder(const Options& options) {
    if (!scratch.Make(kit::TestScratch("game"))) {
        // A constructor cannot return a result, so the failure is recorded and `folder` and
        // `launch` stay as they were.
        ADD_FAILURE() << scratch.Error();
        return;
    }
    folder = scratch.Folder();
    kit::GameFolderSpec spec;
    const fs::path built = fs::path(ZARNOTH_GAME_DIR) / "Data";
    // Absent built data is no error here: the folder is then set up without it.
    if (options.copyData && fs::is_directory(built)) {
        spec.copyData = built;
    }
    std::string error;
    EXPECT_TRUE(kit::SetUpGameFolder(scratch.Path(), spec, &error)) << error;
    if (options.pixelDoubling) {
        EXPECT_TRUE(WriteFile("Double.zoq", {}));
    }
    launch = options.launch;
    // Player and LogMessages use "user" whatever the launch options say, so they match the
    // program's files only while this default applies.
    if (launch.userFolder.empty()) {
        launch.userFolder = Path("user");
    }
    if (options.makeUserFolder) {
        std::error_code code;
        fs::create_directories(Path(Player("Log")), code);
        EXPECT_FALSE(code) << code.message();
    }
}

std::string GameHarness::Player(const std::string& name) {
    return "user/" + name;
}

// Plain concatenation, so `folder` must end in a separator: "/tmp/g/" and "user/Log" give
// "/tmp/g/user/Log".
std::string GameHarness::Path(const std::string& relative) const {
    return folder + relative;
}

bool GameHarness::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::error_code code;
    // The error code only keeps this call from throwing. If the parent folder is missing
    // afterwards, the stream fails to open and the result is false.
    fs::create_directories(fs::path(Path(relative)).parent_path(), code);
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool GameHarness::FileExists(const std::string& relative) const {
    return fs::is_regular_file(Path(relative));
}

std::vector<uint8_t> GameHarness::ReadFile(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<std::string> GameHarness::LogMessages() const {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a missing log folder yields no entries instead of an exception, so the
    // result is simply empty.
    for (const auto& entry : fs::directory_iterator(Path(Player("Log")), error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Day files sort by their date, not by name ("2026_12_9" before "..._10").
    auto date = [](const fs::path& p) {
        int y = 0, m = 0, d = 0;
        std::sscanf(p.filename().string().c_str(), "%d_%d_%d", &y, &m, &d);
        // 2026_12_9 becomes 20261209 and 2026_12_10 becomes 20261210, so the numbers order as the
        // dates do. A name that does not start with a number gives 0 and sorts first.
        return (y * 100 + m) * 100 + d;
    };
    std::sort(files.begin(), files.end(),
              [&](const fs::path& a, const fs::path& b) { return date(a) < date(b); });
    std::vector<std::string> messages;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // Only the text up to the first tab is cut off; later tabs stay in the message, and a
            // line without one is kept whole.
            const size_t tab = line.find('\t');
            messages.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
    }
    return messages;
}

bool GameHarness::Boot(Program::AddStates addStates) {
    if (booted) {
        ADD_FAILURE() << "Boot called twice";
        return false;
    }
    // Set before the start is tried, so a failed start also uses up the one Boot; only Restart
    // allows another.
    booted = true;
    program = std::make_unique<Program>(launch, std::move(addStates));
    if (!program->Start()) {
        // Marks the run as over, so that Finish hands back the start's exit code and does not call
        // the program's own Finish.
        finished = true;
        exitCode = program->StartExitCode();
        return false;
    }
    return true;
}

// Runs the program anew in the same scratch folder, so it meets the files the first run left. The
// module name is set after Reset and before Boot so that the new program starts with it. The
// earlier exit code is lost here; fetch it with Finish first if a test needs it.
bool GameHarness::Restart(Program::AddStates addStates) {
    Finish();
    program.reset();
    platform::headless::Reset();
    platform::headless::SetModuleFileName(folder + "zarnoth");
    booted = false;
    finished = false;
    exitCode = 0;
    return Boot(std::move(addStates));
}

// Moves the clock once per frame, then makes passes until the program's frame count changes, since
// a pass may handle a message instead. If the loop ends while the fourth of ten frames is awaited,
// the result is 3, although the clock has moved four times.
int GameHarness::RunFrames(int n, uint32_t msPerFrame) {
    int ran = 0;
    for (int frame = 0; frame < n && Running(); ++frame) {
        platform::headless::AdvanceClock(msPerFrame);
        const int before = program->FramesRun();
        for (int pass = 0; pass < kMaxPassesPerFrame && program->FramesRun() == before; ++pass) {
            if (!program->Pass()) {
                break;
            }
        }
        // No frame came, either because the loop ended or because the pass limit was reached. The
        // limit keeps a program that draws nothing from hanging the test.
        if (program->FramesRun() == before) {
            break;
        }
        ++ran;
    }
    return ran;
}

bool GameHarness::RunPending() {
    if (!Running()) {
        return false;
    }
    const int before = program->IdlePasses();
    // A change in the idle count shows that a pass found nothing left to handle. There is no pass
    // limit here, and the clock stands still meanwhile.
    while (program->IdlePasses() == before) {
        if (!program->Pass()) {
            return false;
        }
    }
    return Running();
}

bool GameHarness::Running() const {
    return program && !finished && !program->LoopEnded();
}

// Can be called repeatedly: the program is finished once and later calls return the stored code.
// Tests may therefore call it although Restart and the destructor do so too.
int GameHarness::Finish() {
    if (program && !finished) {
        exitCode = program->Finish();
        finished = true;
    }
    return exitCode;
}

Program& GameHarness::TheProgram() {
    EXPECT_TRUE(program) << "the program was not booted";
    if (!program) {
        // A reference must refer to something, so after the recorded failure the caller gets a
        // program that was never started.
        program = std::make_unique<Program>();
    }
    return *program;
}

GameContext& GameHarness::Context() {
    GameContext* context = program ? program->Context() : nullptr;
    EXPECT_NE(context, nullptr) << "no program is running";
    if (context == nullptr) {
        // A context nobody drives, so that a failing test does not crash.
        static GameContext spare;
        return spare;
    }
    return *context;
}

std::string GameHarness::CurrentStateName() const {
    GameContext* context = program ? program->Context() : nullptr;
    if (context == nullptr || context->current == nullptr) {
        return "";
    }
    return context->current->name.CStr();
}

// The key, button, stylus and close helpers only hand input to the platform; the program reacts
// during the passes of a later RunFrames or RunPending.
void GameHarness::KeyDown(uint32_t vk) {
    platform::headless::PostKeyDown(vk);
}
void GameHarness::KeyUp(uint32_t vk) {
    platform::headless::PostKeyUp(vk);
}
void GameHarness::Press(uint32_t vk) {
    platform::headless::PressKey(vk);
}
void GameHarness::PressButton(uint32_t button) {
    platform::headless::PressButton(button);
}
void GameHarness::ButtonDown(uint32_t button) {
    platform::headless::PostButtonDown(button);
}
void GameHarness::ButtonUp(uint32_t button) {
    platform::headless::PostButtonUp(button);
}
void GameHarness::TypeText(const std::string& text) {
    platform::headless::TypeText(text);
}
// Unlike the other input helpers, this also runs the pending passes, so a running program has
// handled the change on return.
void GameHarness::Focus(bool active) {
    platform::headless::PostRawMessage(platform::MsgActivate, active ? 1 : 0, 0);
    RunPending();
}
void GameHarness::StylusDown(int x, int y) {
    platform::headless::PostStylusDown(x, y);
}
void GameHarness::StylusMove(int x, int y) {
    platform::headless::PostStylusMove(x, y);
}
void GameHarness::StylusUp(int x, int y) {
    platform::headless::PostStylusUp(x, y);
}
void GameHarness::Tap(int x, int y) {
    platform::headless::Tap(x, y);
}
void GameHarness::Close() {
    platform::headless::PostClose();
}

const uint16_t* GameHarness::Frame() const {
    return platform::headless::FramePixels();
}
uint16_t GameHarness::Pixel(int x, int y) const {
    return platform::headless::FramePixel(x, y);
}
// Counts what the platform was given, while RunFrames goes by the program's own frame count.
int GameHarness::FramesPresented() const {
    return platform::headless::FramesPresented();
}

bool GameHarness::SaveFramePng(const std::string& name) const {
    // A relative name lands in the scratch folder, which is kept only when the test fails; an
    // absolute path puts the picture elsewhere. The emptiness test guards the look at the first
    // character.
    const std::string path = (!name.empty() && name[0] == '/') ? name : Path(name);
    return platform::headless::SaveFramePng(path);
}
