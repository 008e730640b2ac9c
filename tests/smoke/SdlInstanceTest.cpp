// Single instance between real processes: the first start claims the
// name, a second one finds it, asks it to raise its window and is told to
// end; once the first has gone a start claims the name again.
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

TEST(SdlSingleInstance, ASecondStartRaisesTheFirstAndEnds) {
    const std::string folder = ScratchFolder();
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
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
    EXPECT_TRUE(Exists(folder + "/" + name + ".lock"));
    EXPECT_TRUE(Exists(folder + "/" + name + ".socket"));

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
    const std::string name = UniqueName("Tmp");
    const std::string base = "/tmp/" + name + "-" + std::to_string(geteuid());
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
    EXPECT_EQ(InChild([] { return FindAndActivateRunningInstance("../x/y", "") ? 1 : 0; }), 0);
    EXPECT_TRUE(Exists(folder + "/.._x_y.lock"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
