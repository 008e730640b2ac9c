// Choosing the data and user folders, the user folder's first start and
// the rules that send each of the game's names to its folder.
#include "app/Folders.h"

#include <iterator>
#include <string>
#include <vector>

#include "util/Log.h"
#include "util/System.h"

namespace {

constexpr const char* kHighScores = "Data\\Highscore.dat";

// Copying the player's files moves a few kilobytes; the buffer bounds each
// step, not the file.
constexpr int kCopyChunk = 4096;

bool HasDataFolder(const std::string& folder) {
    std::string native;
    return platform::ResolvePath(folder + "/Data", false, &native) &&
           platform::FolderExists(native);
}

bool CanOpen(const std::string& gamePath) {
    platform::File file = platform::OpenFile(gamePath, platform::FileRead);
    platform::CloseFile(file);
    return file != nullptr;
}

// Copies one file whole, or leaves no new file behind.
bool CopyFile(const std::string& from, const std::string& to) {
    platform::File in = platform::OpenFile(from, platform::FileRead);
    if (in == nullptr) {
        return false;
    }
    platform::File out = platform::OpenFile(to, platform::FileReplace);
    bool ok = out != nullptr;
    char buffer[kCopyChunk];
    while (ok) {
        const int read = platform::ReadFile(in, buffer, kCopyChunk);
        if (read <= 0) {
            break;
        }
        ok = platform::WriteFile(out, buffer, read) == read;
    }
    platform::CloseFile(in);
    return platform::CloseFile(out) && ok;
}

// The player's files of an older copy that kept them beside the program,
// copied into a new user folder so that no one loses a table. Runs while no
// folders are set, so every name is read and written where it says.
bool BringOverOldFiles(const std::string& program, const std::string& user) {
    if (!CanOpen(program + "/" + kHighScores)) {
        return false;
    }
    bool copied = false;
    for (int i = 0; i < kPlayerFileRuleCount; ++i) {
        const platform::FileRule& rule = kPlayerFileRules[i];
        const std::string name = rule.name;
        if (rule.place != platform::ReadUser || name.find('*') != std::string::npos) {
            continue;
        }
        if (CanOpen(program + "/" + name) && !CanOpen(user + "/" + name)) {
            copied = CopyFile(program + "/" + name, user + "/" + name) || copied;
        }
    }
    return copied;
}

// Why a required content file cannot be used; empty when it can.
std::string ContentProblem(const String& gamePath) {
    platform::File file = platform::OpenFile(gamePath.CStr(), platform::FileRead);
    if (file == nullptr) {
        return platform::LastFileError();
    }
    char first = 0;
    const int read = platform::ReadFile(file, &first, 1);
    platform::CloseFile(file);
    // A folder opens for reading but reads nothing, as does an empty file.
    return read == 1 ? std::string() : std::string("cannot be read or is empty");
}

std::string JoinOr(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        text += (i == 0 ? "" : (i + 1 == folders.size() ? " or " : ", ")) + folders[i];
    }
    return text;
}

}  // namespace

const platform::FileRule kPlayerFileRules[] = {
    {"Data\\Sound.dat", platform::ReadUser},
    {"Data\\Continue.dat", platform::ReadUser},
    {kHighScores, platform::ReadUser},
    {"Log\\*", platform::ReadUser},
    {"Double.zoq", platform::ReadUserThenProgram},
};
const int kPlayerFileRuleCount = static_cast<int>(std::size(kPlayerFileRules));

const char* const kRequiredContent[] = {
    "Data\\Shooting.gan",
    "Data\\Game.stg",
    "Data\\FONT.BMP",
    "Data\\FONTBLACK.BMP",
};
const int kRequiredContentCount = static_cast<int>(std::size(kRequiredContent));

bool SetUpFolders(const FolderRequest& request, std::string* problem) {
    // Plain names while choosing: every path below means what it says.
    platform::SetFolders(platform::Folders(), nullptr, 0);
    const String appDir = GetAppDir();
    std::string program;
    if (appDir.IsEmpty() || !platform::ResolvePath(appDir.CStr(), false, &program)) {
        *problem = "cannot tell which folder the program is in";
        return false;
    }
    program = platform::AbsolutePath(program);

    std::vector<std::string> looked;
    if (!request.data.empty()) {
        looked.push_back(platform::AbsolutePath(request.data));
    } else {
        looked.push_back(program);
        for (const std::string& installed : platform::InstalledDataFolders()) {
            looked.push_back(installed);
        }
    }
    std::string data;
    for (const std::string& folder : looked) {
        if (HasDataFolder(folder)) {
            data = folder;
            break;
        }
    }
    if (data.empty()) {
        *problem = "cannot find the game's content: there is no Data folder in " + JoinOr(looked);
        return false;
    }

    std::string user =
        platform::AbsolutePath(request.user.empty() ? platform::DefaultUserFolder() : request.user);
    if (user.empty()) {
        user = program;
    }
    bool copied = false;
    if (user != program) {
        const bool firstStart = !platform::FolderExists(user);
        platform::MakeFolders(user + "/Data");
        if (firstStart) {
            platform::MakeFolders(user + "/Log");
            copied = BringOverOldFiles(program, user);
        }
    }

    platform::SetFolders(platform::Folders{program, data, user}, kPlayerFileRules,
                         kPlayerFileRuleCount);
    for (int i = 0; i < kRequiredContentCount; ++i) {
        const std::string why = ContentProblem(appDir + kRequiredContent[i]);
        if (!why.empty()) {
            std::string name = kRequiredContent[i];
            for (char& c : name) {
                c = c == '\\' ? '/' : c;
            }
            *problem = "cannot read the game's content in " + data + ": " + name + ": " + why;
            return false;
        }
    }
    if (copied) {
        WriteLog(String("Copied the player's files from ") + program.c_str() + "/Data");
    }
    return true;
}
