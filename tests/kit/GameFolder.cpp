// Game folders on the headless machine.
#include "kit/GameFolder.h"

#include <system_error>

#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace kit {

// Prepares the disk first and the headless machine last, so a failure returns before the machine
// is reset. Folders already made are left behind.
bool SetUpGameFolder(const fs::path& folder, const GameFolderSpec& spec, std::string* error) {
    if (folder.empty()) {
        *error = "no folder to set up";
        return false;
    }
    std::error_code code;
    fs::create_directories(folder / "Data", code);
    // Log is tried after Data succeeds, so its result cannot hide an earlier error in the shared
    // code.
    if (!code && spec.log) {
        fs::create_directories(folder / "Log", code);
    }
    if (code) {
        *error = "cannot create the folders of " + folder.string() + ": " + code.message();
        return false;
    }
    if (!spec.copyData.empty()) {
        // Overwriting allows a second set-up of the same folder, though files absent from the
        // source stay.
        fs::copy(spec.copyData, folder / "Data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
        if (code) {
            *error = "cannot copy " + spec.copyData.string() + ": " + code.message();
            return false;
        }
    }
    platform::headless::Reset();
    platform::headless::SetModuleFileName((folder / "zarnoth").string());
    return true;
}

}  // namespace kit
