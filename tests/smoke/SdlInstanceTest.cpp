// Single instance between real processes: the first start claims the
// name, a second one finds it, asks it to raise its window and is told to
// end; once the first has gone a start claims the name again. Each user and
// display has a name of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// Runs `body` in a child process (each process claims at most one name)
// and returns its exit status, or -1.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string ScratchFolder() {
    std::string folder = ::testing::TempDir() + "zarnoth_instance_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        return std::string();
    }
    return folder;
}

std::string UniqueName(const char* what) {
    return std::string("ZarnothTest") + what + std::to_string(getpid());
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The display the tests run on: X display 7, no Wayland.
void OnDisplaySeven() {
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":7", 1);
}

// The files' name for a class name on display 7: the user id and the
// display are part of it.
std::string FileName(const std::string& className) {
    return className + "-" + std::to_string(geteuid()) + "-x_7";
}

TEST(SdlSingleInstance, ASecondStartRaisesTheFirstAndEnds) {
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    OnDisplaySeven();
    const std::string name = UniqueName("Raise");

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The running game: claims the name, then waits for the request.
        const bool other = FindAndActivateRunningInstance(name.c_str(), "Zarnoth");
        const char said = other ? 'n' : 'y';
        if (write(ready[1], &said, 1) != 1) {
            _exit(3);
        }
        for (int i = 0; i < 500; ++i) {
            if (sdl::TakeRaiseRequest()) {
                _exit(0);
            }
            usleep(10000);
        }
        _exit(other ? 2 : 1);
    }
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    EXPECT_TRUE(Exists(folder + "/" + FileName(name) + ".lock"));
    EXPECT_TRUE(Exists(folder + "/" + FileName(name) + ".socket"));

    EXPECT_EQ(InChild([&] { return FindAndActivateRunningInstance(name.c_str(), "") ? 0 : 1; }), 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first start was not asked to raise its window";

    // The first start is gone (it left its socket behind, as a crash
    // would): the next start is the running one again.
    EXPECT_EQ(InChild([&] { return FindAndActivateRunningInstance(name.c_str(), "") ? 1 : 0; }), 0);
    close(ready[0]);
    close(ready[1]);
    std::filesystem::remove_all(folder);
}

// Without a usable $XDG_RUNTIME_DIR the files go to /tmp, named with the
// user id so that users do not meet.
TEST(SdlSingleInstance, FallsBackToTmpWithTheUserId) {
    OnDisplaySeven();
    const std::string name = UniqueName("Tmp");
    const std::string base = "/tmp/" + FileName(name);
    const std::string lock = base + ".lock";
    for (const char* runtime :
         {static_cast<const char*>(nullptr), "relative/dir", "/nonexistent/zarnoth"}) {
        if (runtime == nullptr) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        }
        EXPECT_EQ(InChild([&] {
                      return !FindAndActivateRunningInstance(name.c_str(), "") && Exists(lock) ? 0
                                                                                               : 1;
                  }),
                  0)
            << (runtime ? runtime : "unset");
    }
    unlink(lock.c_str());
    unlink((base + ".socket").c_str());
}

// Characters that could leave the folder are replaced in the file names.
TEST(SdlSingleInstance, TheClassNameCannotNameAnotherFolder) {
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    OnDisplaySeven();
    setenv("DISPLAY", "../../x", 1);
    EXPECT_EQ(InChild([] { return FindAndActivateRunningInstance("../x/y", "") ? 1 : 0; }), 0);
    EXPECT_TRUE(Exists(folder + "/.._x_y-" + std::to_string(geteuid()) + "-x.._.._x.lock"));
    std::filesystem::remove_all(folder);
}

// A start on another display, or in another session, finds no game: only
// the same display (whatever its screen number) is taken over.
TEST(SdlSingleInstance, EachDisplayHasItsOwnGame) {
    struct Case {
        const char* x;
        const char* wayland;
        bool sameGame;
    };
    const Case cases[] = {
        {":7.0", nullptr, true},    {":7", nullptr, true},     {":8", nullptr, false},
        {":7", "wayland-0", false}, {nullptr, nullptr, false},
    };
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string name = UniqueName("Display");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x ? c.x : "-") + " " + (c.wayland ? c.wayland : "-"));
        OnDisplaySeven();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        int stop[2];
        ASSERT_EQ(pipe(stop), 0);
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            const char said = FindAndActivateRunningInstance(name.c_str(), "") ? 'n' : 'y';
            char done = 0;
            _exit(write(ready[1], &said, 1) == 1 && read(stop[0], &done, 1) == 1 ? 0 : 1);
        }
        char said = 0;
        ASSERT_EQ(read(ready[0], &said, 1), 1);
        ASSERT_EQ(said, 'y');
        const int found = InChild([&] {
            c.x != nullptr ? setenv("DISPLAY", c.x, 1) : unsetenv("DISPLAY");
            if (c.wayland != nullptr) {
                setenv("WAYLAND_DISPLAY", c.wayland, 1);
            }
            return FindAndActivateRunningInstance(name.c_str(), "") ? 1 : 0;
        });
        EXPECT_EQ(found, c.sameGame ? 1 : 0);
        const char done = 1;
        EXPECT_EQ(write(stop[1], &done, 1), 1);
        int status = 0;
        EXPECT_EQ(waitpid(first, &status, 0), first);
        for (int fd : {ready[0], ready[1], stop[0], stop[1]}) {
            close(fd);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
