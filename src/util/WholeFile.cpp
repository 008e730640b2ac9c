// Bounded whole-file reads over the platform's files.
#include "util/WholeFile.h"

#include "platform/Platform.h"

namespace {

constexpr size_t kChunk = 4096;

}  // namespace

WholeFileRead ReadWholeFile(const String& path, int maxBytes, std::vector<uint8_t>* bytes) {
    bytes->clear();
    platform::File file = platform::OpenFile(path.CStr(), platform::FileRead);
    if (file == nullptr) {
        return platform::LastFileErrorKind() == platform::FileErrorMissing
                   ? WholeFileRead::Missing
                   : WholeFileRead::Unreadable;
    }
    // One byte past the limit tells a file that is too long.
    const size_t limit = static_cast<size_t>(maxBytes > 0 ? maxBytes : 0) + 1;
    uint8_t chunk[kChunk];
    while (bytes->size() < limit) {
        // Asking for no more than is left keeps the size from passing the limit, so the equality
        // test below is enough. With maxBytes 5000 the limit is 5001, and full reads ask for 4096
        // bytes, then 905.
        const size_t want = limit - bytes->size() < kChunk ? limit - bytes->size() : kChunk;
        const int got = platform::ReadFile(file, chunk, static_cast<int>(want));
        if (got <= 0) {
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    // The loop ends alike at the end of the file and on an error, so the file is asked which it
    // was while it is still open.
    const bool failed = platform::ReadFailed(file);
    platform::CloseFile(file);
    if (failed) {
        bytes->clear();
        return WholeFileRead::Unreadable;
    }
    // A file of exactly maxBytes stops one short of the limit and counts as Read.
    if (bytes->size() == limit) {
        bytes->pop_back();
        return WholeFileRead::TooLong;
    }
    return WholeFileRead::Read;
}
