// A scratch folder made into the program folder of a game on the headless
// machine: Data (empty, or a copy of a built one), Log, and the program
// placed inside it.
#pragma once

#include <filesystem>
#include <string>

namespace kit {

struct GameFolderSpec {
    // A built Data folder to copy in; empty for an empty Data.
    std::filesystem::path copyData;
    // Create Log, so that the game writes its log there.
    bool log = true;
};

// Creates Data and (when asked) Log in `folder`, resets the headless
// machine and puts the program at "<folder>/zarnoth", so that GetAppDir()
// is the folder. False with *error when a folder cannot be made or the copy
// fails.
bool SetUpGameFolder(const std::filesystem::path& folder, const GameFolderSpec& spec,
                     std::string* error);

}  // namespace kit
