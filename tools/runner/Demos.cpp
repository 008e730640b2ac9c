// Recording the attract demos.
#include "Demos.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "PilotReplay.h"
#include "app/Folders.h"
#include "game/GameplayState.h"
#include "kit/Scratch.h"
#include "platform/headless/Headless.h"
#include "screens/MainMenuScreen.h"

namespace fs = std::filesystem;

namespace {

// The manager's seed of each stage's demo (stage k takes entry k - 1, the
// last one past the table): games in which the pilot shows the stage well,
// some kills and items, a loss now and then.
constexpr uint32_t kDemoSeeds[] = {1, 2, 3, 4, 5};

bool RecordIn(const fs::path& folder, const std::string& dataDir, int stageCount,
              const DataFileWriter& write, std::string* error) {
    std::error_code code;
    // The built Data read where it is, through a link: nothing is copied,
    // and whatever the game writes goes to the scratch user folder.
    fs::create_directory_symlink(fs::absolute(dataDir, code), folder / "Data", code);
    if (code) {
        *error = "cannot link the Data folder into " + folder.string() + ": " + code.message();
        return false;
    }
    platform::headless::Reset();
    platform::headless::SetModuleFileName((folder / "zarnoth").string());
    std::string problem;
    if (!SetUpFolders(FolderRequest{folder.string(), (folder / "user").string()}, &problem)) {
        *error = "the built Data cannot be played: " + problem;
        return false;
    }
    const int count = std::min(stageCount, MainMenuScreen::kMaxDemos);
    for (int stage = 1; stage <= count; ++stage) {
        PilotGame game;
        game.stage = stage;
        game.seed = kDemoSeeds[std::min<size_t>(size_t(stage), std::size(kDemoSeeds)) - 1];
        game.maxFrames = static_cast<int>(kDemoSeconds * 1000.0f / kPilotFrameMs);
        std::vector<uint8_t> replay;
        if (!RecordPilotGame(game, &replay, error)) {
            *error = "demo of stage " + std::to_string(stage) + ": " + *error;
            return false;
        }
        if (!write("Demo" + std::to_string(stage) + ".zrp", replay, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RecordDemos(const std::string& dataDir, int stageCount, const DataFileWriter& write,
                 std::string* error) {
    fs::path folder;
    if (!kit::MakeScratchFolder({.name = "zdc_demos"}, &folder, error)) {
        return false;
    }
    const bool recorded = RecordIn(folder, dataDir, stageCount, write, error);
    platform::headless::Reset();
    std::error_code code;
    fs::remove_all(folder, code);  // the link, not what it links to
    return recorded;
}
