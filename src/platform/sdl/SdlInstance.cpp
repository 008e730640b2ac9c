// Single instance. The first start holds a lock file and listens on a
// local socket beside it; a later start finds the lock held, asks the
// first through the socket to raise its window, and ends. Both live in
// $XDG_RUNTIME_DIR (or /tmp) and carry the user id and the display in their
// names, so each display of each user has its own game.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace sdl {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
// How long a second start keeps knocking while the first is still
// starting up (holds the lock, not yet listening).
constexpr int kConnectTries = 20;
constexpr int kConnectPauseMs = 50;

struct Paths {
    std::string lock;
    std::string socket;
};

// The listener thread and the lock. The thread only reads and writes the
// two atomics and pushes SDL events (which SDL allows from any thread).
struct Instance {
    int lockFd = -1;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::string socketPath;
    std::thread listener;
    std::atomic<uint32_t> raiseType{0};
    std::atomic<bool> raiseRequested{false};

    ~Instance() { Stop(); }
    void Stop();
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

std::string SafeName(const char* className) {
    std::string name;
    for (const char* c = className; c != nullptr && *c != '\0'; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                           (*c >= '0' && *c <= '9') || *c == '-' || *c == '_' || *c == '.';
        name += plain ? *c : '_';
    }
    return name.empty() ? std::string("zarnoth") : name;
}

// The X display without its screen number (":0.0" and ":0" are one
// display).
std::string XDisplayName(const char* display) {
    std::string name = display;
    const size_t colon = name.rfind(':');
    const size_t dot = name.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon) {
        name.resize(dot);
    }
    return name;
}

// One game per user and display: another login, another user or another X
// display starts a game of its own.
std::string InstanceName(const char* className) {
    std::string name = SafeName(className) + "-" + std::to_string(geteuid());
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0') {
        name += "-w" + SafeName(wayland);
    }
    if (x != nullptr && x[0] != '\0') {
        name += "-x" + SafeName(XDisplayName(x).c_str());
    }
    return name;
}

// $XDG_RUNTIME_DIR when it is an absolute folder of ours and short enough
// for a socket name; otherwise /tmp, where other users' files live too.
Paths PathsFor(const char* className) {
    const std::string name = InstanceName(className);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == geteuid()) {
        Paths paths{std::string(runtime) + "/" + name + ".lock",
                    std::string(runtime) + "/" + name + ".socket"};
        if (paths.socket.size() < sizeof(sockaddr_un{}.sun_path)) {
            return paths;
        }
    }
    const std::string base = "/tmp/" + name;
    return Paths{base + ".lock", base + ".socket"};
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path)) {
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void ServeOne(Instance* instance) {
    const int client = accept4(instance->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        return;
    }
    pollfd wait{client, POLLIN, 0};
    char request[16] = {};
    if (poll(&wait, 1, 500) == 1 && recv(client, request, sizeof(request) - 1, 0) > 0 &&
        std::strncmp(request, kRaiseRequest, sizeof(kRaiseRequest) - 1) == 0) {
        instance->raiseRequested.store(true);
        const uint32_t type = instance->raiseType.load();
        if (type != 0) {
            SDL_Event event;
            SDL_zero(event);
            event.type = type;
            SDL_PushEvent(&event);  // wakes a game thread blocked in WaitMessage
        }
    }
    close(client);
}

void Listen(Instance* instance) {
    for (;;) {
        pollfd fds[2] = {{instance->listenFd, POLLIN, 0}, {instance->stopPipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || fds[1].revents != 0) {
            return;
        }
        if (fds[0].revents & POLLIN) {
            ServeOne(instance);
        }
    }
}

void Instance::Stop() {
    if (listener.joinable()) {
        const char stop = 1;
        if (write(stopPipe[1], &stop, 1) < 0) {
            // The thread then only ends with the process; nothing to do.
        }
        listener.join();
    }
    for (int* fd : {&stopPipe[0], &stopPipe[1], &listenFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    if (!socketPath.empty()) {
        unlink(socketPath.c_str());
        socketPath.clear();
    }
    // The lock file stays: removing it would let a start that had opened
    // it already and a start that creates it anew both hold "the" lock.
    if (lockFd >= 0) {
        close(lockFd);
        lockFd = -1;
    }
}

// Called holding the lock, so a socket file already there is a leftover of
// a start that crashed. Failing to listen only means later starts cannot
// raise this window; they still end.
void StartListening(Instance* instance, const std::string& path) {
    sockaddr_un address;
    if (!SocketAddress(path, &address)) {
        return;
    }
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, 4) != 0 || pipe2(instance->stopPipe, O_CLOEXEC) != 0) {
        SDL_Log("Cannot listen on %s: %s", path.c_str(), std::strerror(errno));
        close(fd);
        return;
    }
    chmod(path.c_str(), 0600);
    instance->listenFd = fd;
    instance->socketPath = path;
    const Uint32 type = SDL_RegisterEvents(1);
    instance->raiseType.store(type == static_cast<Uint32>(-1) ? 0 : type);
    instance->listener = std::thread(Listen, instance);
}

void AskToRaise(const std::string& path) {
    sockaddr_un address;
    if (!SocketAddress(path, &address)) {
        return;
    }
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return;
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            send(fd, kRaiseRequest, sizeof(kRaiseRequest) - 1, MSG_NOSIGNAL);
            close(fd);
            return;
        }
        close(fd);
        SDL_Delay(kConnectPauseMs);
    }
}

}  // namespace

uint32_t RaiseEventType() {
    return TheInstance().raiseType.load();
}

bool TakeRaiseRequest() {
    return TheInstance().raiseRequested.exchange(false);
}

}  // namespace sdl

// When the lock cannot be opened or is not ours, the answer is "no other
// instance": better two games than none.
bool FindAndActivateRunningInstance(const char* className, const char*) {
    sdl::Instance& instance = sdl::TheInstance();
    if (instance.lockFd >= 0) {
        return false;  // this process is the running instance
    }
    const sdl::Paths paths = sdl::PathsFor(className);
    const int fd = open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SDL_Log("Cannot open %s: %s", paths.lock.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
        close(fd);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        instance.lockFd = fd;
        sdl::StartListening(&instance, paths.socket);
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (held) {
        sdl::AskToRaise(paths.socket);
    }
    return held;
}

}  // namespace platform
