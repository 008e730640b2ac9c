// The headless machine's file faults, passed on to the POSIX file layer.
#include <cerrno>
#include <string>

#include "platform/headless/Headless.h"
#include "platform/posix/PosixFaults.h"

namespace platform::headless {

void SetFileFault(const std::string& nativePath, FileFault fault) {
    switch (fault) {
        case FileFault::None:
            posix::SetFileFault(nativePath, 0, 0);
            break;
        case FileFault::OpenDenied:
            posix::SetFileFault(nativePath, EACCES, 0);
            break;
        case FileFault::ReadFails:
            posix::SetFileFault(nativePath, 0, EIO);
            break;
    }
}

}  // namespace platform::headless
