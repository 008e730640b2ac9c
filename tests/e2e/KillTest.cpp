// The whole program killed (SIGKILL) during each of its three saves of the
// player's files (the high scores, the sound switch, the continue file):
// the file is always one whole version, never damaged, and the next start
// leaves no temporary behind. Each program is a fresh process (this test
// binary run again as a helper), so that its start is later than the
// temporaries the killed one left. A handful of rounds normally; a few
// hundred with ZARNOTH_KILL_ROUNDS, or in the long mode
// (ZARNOTH_FUZZ_SECONDS of 600 or more).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/headless/Headless.h"
#include "screens/ContinueMarker.h"
#include "screens/HighScoreTable.h"
#include "screens/OptionScreen.h"
#include "support/GameHarness.h"
#include "util/System.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelperVariable = "ZARNOTH_KILL_HELPER";

enum class Save { HighScores, SoundSwitch, Continue };

struct SaveInfo {
    Save save;
    const char* mode;  // the helper's name for it
    const char* file;  // in the user folder
};

const SaveInfo kSaves[] = {
    {Save::HighScores, "highscores", "Highscore.dat"},
    {Save::SoundSwitch, "sound", "Sound.dat"},
    {Save::Continue, "continue", "Continue.dat"},
};

int Rounds() {
    if (const char* rounds = std::getenv("ZARNOTH_KILL_ROUNDS")) {
        return std::max(1, std::atoi(rounds));
    }
    const char* seconds = std::getenv("ZARNOTH_FUZZ_SECONDS");
    return seconds != nullptr && std::atoi(seconds) >= 600 ? 300 : 5;
}

// The two versions a saver writes in turn; version 0 is the one in place
// before the first save.
HighScoreTable Table(int version) {
    HighScoreTable table;
    table.SetDefault();
    table.entries[0].score = version == 0 ? 1111 : 2222;
    table.entries[0].name = version == 0 ? "OLD" : "NEW";
    return table;
}

void WriteVersion(Save save, const String& path, int version) {
    switch (save) {
        case Save::HighScores:
            Table(version).Save(path);
            break;
        case Save::SoundSwitch:
            SaveSoundSetting(path, version);
            break;
        case Save::Continue:
            WritePendingName(path, version == 0 ? "OLD" : "NEWER NAME", 100 + version);
            break;
    }
}

// Which version the file holds, or -1 when it is neither whole version.
int VersionOf(Save save, const std::string& nativePath) {
    const String path(nativePath.c_str());
    switch (save) {
        case Save::HighScores: {
            HighScoreTable table;
            if (table.Load(path) != PlayerFileStatus::Read) {
                return -1;
            }
            for (int version : {0, 1}) {
                if (table.entries[0].score == Table(version).entries[0].score &&
                    table.entries[0].name == Table(version).entries[0].name) {
                    return version;
                }
            }
            return -1;
        }
        case Save::SoundSwitch: {
            int enabled = -1;
            if (ReadSoundSetting(path, &enabled) != PlayerFileStatus::Read) {
                return -1;
            }
            return enabled;
        }
        case Save::Continue: {
            ContinueRecord record;
            if (ReadContinueFile(path, &record) != PlayerFileStatus::Read ||
                record.marker != ContinueNameEntry) {
                return -1;
            }
            return record.body.size() == 4 + 3 + 4 ? 0 : record.body.size() == 4 + 10 + 4 ? 1 : -1;
        }
    }
    return -1;
}

// The hidden temporaries and damaged copies in a folder.
std::vector<std::string> Leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool temporary =
            name[0] == '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (temporary || name.find(".damaged-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Runs this test binary again as the helper below, its stdout on `out`.
pid_t StartHelper(const std::string& request, int out) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::setenv(kHelperVariable, request.c_str(), 1);
        const char* const argv[] = {"zarnoth_tests", "--gtest_filter=KillHelper.Run",
                                    "--gtest_brief=1", nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    return child;
}

// The helper: "<mode> <program folder>" starts the real program there
// (headless) and, for a save mode, saves that file in turn forever (until
// killed), saying with one byte on stdout once the first save is done;
// "start" says so once started and ends.
TEST(KillHelper, Run) {
    const char* request = std::getenv(kHelperVariable);
    if (request == nullptr) {
        GTEST_SKIP() << "run by the kill test only";
    }
    const std::string text = request;
    const std::string mode = text.substr(0, text.find(' '));
    const std::string folder = text.substr(text.find(' ') + 1);
    platform::headless::SetModuleFileName(folder + "zarnoth");
    LaunchOptions launch;
    launch.userFolder = folder + "user";
    Program program(launch, nullptr);
    ASSERT_TRUE(program.Start());
    // Ready once started, or once the first save is done: the kill then
    // lands among the saves.
    auto ready = [] {
        ASSERT_EQ(::write(STDOUT_FILENO, "r", 1), 1);
        // The rest of what this process prints is not for the test.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
    };
    for (const SaveInfo& info : kSaves) {
        if (mode != info.mode) {
            continue;
        }
        const String path = GetAppDir() + "Data\\" + info.file;
        WriteVersion(info.save, path, 1);
        ready();
        for (int version = 0;; version = 1 - version) {
            WriteVersion(info.save, path, version);
        }
    }
    ready();
}

TEST(KillDuringSave, LeavesOneWholeVersionAndTheNextStartNoTemporary) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    const int rounds = Rounds();
    std::mt19937 random(20261218);
    for (const SaveInfo& info : kSaves) {
        SCOPED_TRACE(info.file);
        GameHarness game;
        const std::string user = game.Path("user");
        const std::string native = user + "/" + info.file;
        // The version in place before the first save, written as the game
        // writes it.
        platform::SetFolders(platform::Folders(), nullptr, 0);
        WriteVersion(info.save, String(native.c_str()), 0);
        ASSERT_EQ(VersionOf(info.save, native), 0);

        int onFirst = 0;  // rounds that ended on version 1 (the others on version 0)
        for (int round = 0; round < rounds; ++round) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = StartHelper(std::string(info.mode) + " " + game.Path(""), ready[1]);
            ASSERT_GT(child, 0);
            ::close(ready[1]);
            char c = 0;
            const bool started = ::read(ready[0], &c, 1) == 1;
            ::close(ready[0]);
            if (started) {
                ::usleep(std::uniform_int_distribution<int>(0, 20000)(random));
            }
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(started) << "the helper did not start";
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            for (const std::string& name : Leftovers(user)) {
                ASSERT_EQ(name.find(".damaged-"), std::string::npos) << name;
            }
            const int version = VersionOf(info.save, native);
            ASSERT_NE(version, -1) << "round " << round;
            onFirst += version == 1 ? 1 : 0;
        }

        // The next start: a new process, whose start is later than every
        // temporary the killed ones left.
        const size_t leftBehind = Leftovers(user).size();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = StartHelper("start " + game.Path(""), ready[1]);
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Leftovers(user), std::vector<std::string>{});
        EXPECT_NE(VersionOf(info.save, native), -1);
        std::printf(
            "%s: %d rounds (%d ended on one version, the rest on the other), %zu temporaries left "
            "by the "
            "kills, none after the next start\n",
            info.file, rounds, onFirst, leftBehind);
    }
}

}  // namespace
