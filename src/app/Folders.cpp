// Choosing the data and user folders, the user folder's first start and
// the rules that send each of the game's names to its folder.
#include "app/Folders.h"

#include <iterator>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "util/Log.h"
#include "util/System.h"

namespace {

constexpr const char* kHighScores = "Data\\Highscore.dat";
constexpr const char* kArcadeHighScores = "Data\\HighscoreArcade.dat";

// The player's files are a few kilobytes; an old file larger than this is
// not the game's and is left where it is.
constexpr int kLargestOldFile = 1 << 20;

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

struct OldFile {
    std::string name;  // the game's name, relative to the program's folder
    std::vector<char> bytes;
};

// The whole file, or false when it cannot be read or is too large.
bool ReadWhole(const std::string& gamePath, std::vector<char>* bytes) {
    platform::File file = platform::OpenFile(gamePath, platform::FileRead);
    if (file == nullptr) {
        return false;
    }
    bytes->assign(kLargestOldFile + 1, 0);
    int total = 0;
    for (int read = 1; read > 0 && total <= kLargestOldFile;) {
        read = platform::ReadFile(file, bytes->data() + total, kLargestOldFile + 1 - total);
        total += read > 0 ? read : 0;
    }
    platform::CloseFile(file);
    bytes->resize(static_cast<size_t>(total));
    return total <= kLargestOldFile;
}

// The player's files an older copy kept in Data beside the program, when it
// filed high scores there. Read while no folders are set, so every name is
// read where it says.
std::vector<OldFile> ReadOldFiles(const std::string& program) {
    std::vector<OldFile> files;
    if (!CanOpen(program + "/" + kHighScores)) {
        return files;
    }
    for (int i = 0; i < kPlayerFileRuleCount; ++i) {
        const platform::FileRule& rule = kPlayerFileRules[i];
        const std::string name = rule.name;
        if (rule.place != platform::ReadUser || name.find('*') != std::string::npos) {
            continue;
        }
        OldFile file{name, {}};
        std::string path = program;
        path += '/';
        path += name;
        if (ReadWhole(path, &file.bytes)) {
            files.push_back(file);
        }
    }
    return files;
}

// Writes the old files under the game's own names, which now lead into the
// user folder. True when any was written.
bool WriteOldFiles(const String& appDir, const std::vector<OldFile>& files) {
    bool written = false;
    for (const OldFile& old : files) {
        const String name = appDir + old.name.c_str();
        if (CanOpen(name.CStr())) {
            continue;  // never over a file of the user folder's own
        }
        platform::File file = platform::OpenFile(name.CStr(), platform::FileReplace);
        const int size = static_cast<int>(old.bytes.size());
        const bool ok = file != nullptr &&
                        (size == 0 || platform::WriteFile(file, old.bytes.data(), size) == size);
        const bool closed = platform::CloseFile(file);
        written = (closed && ok) || written;
    }
    return written;
}

// What saves that were cut short (the program killed, the machine off) left
// in the folder that holds the player's files: their hidden temporaries,
// which nothing would ever finish. Logged with the count when there were any.
void RemoveStaleTemporaries(const std::string& folder) {
    const int removed = platform::RemoveStaleTemporaries(folder);
    if (removed < 0) {
        WriteLog(String("Could not look for temporaries of cut-short saves in ") + folder.c_str() +
                 ": " + platform::LastFileError().c_str());
        return;
    }
    if (removed == 0) {
        return;
    }
    WriteLog(String("Removed ") + String(removed, 10) + " temporaries of cut-short saves from " +
             folder.c_str());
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
    {"Data\\ContinueRules.dat", platform::ReadUser},
    {"Data\\settings.ini", platform::ReadUser},
    {kHighScores, platform::ReadUser},
    {kArcadeHighScores, platform::ReadUser},
    {"Log\\*", platform::ReadUser},
    {"replays\\*", platform::ReadUser},
    {"Double.zoq", platform::ReadUserThenProgram},
};
const int kPlayerFileRuleCount = static_cast<int>(std::size(kPlayerFileRules));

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
    std::vector<OldFile> oldFiles;
    if (user != program && !platform::FolderExists(user)) {
        // The first start with this user folder.
        platform::MakeFolders(user + "/Log");
        oldFiles = ReadOldFiles(program);
    }
    // Every game's replay goes here; made for older user folders too.
    platform::MakeFolders(user + "/replays");

    platform::SetFolders(platform::Folders{program, data, user}, kPlayerFileRules,
                         kPlayerFileRuleCount);
    const bool copied = WriteOldFiles(appDir, oldFiles);
    if (const std::string why = RequiredContentProblem(appDir); !why.empty()) {
        // Runs once, on the way out: clarity over the temporaries.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
        *problem = "cannot read the game's content in " + data + ": " + why;
        return false;
    }
    if (copied) {
        WriteLog(String("Copied the player's files from ") + program.c_str() + "/Data");
    }
    RemoveStaleTemporaries(user == program ? program + "/Data" : user);
    return true;
}
