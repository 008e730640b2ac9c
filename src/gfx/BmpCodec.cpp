// The packed index stream decoder and the memory byte source.
#include "gfx/BmpCodec.h"

#include <algorithm>
#include <cstring>

namespace bmp {

size_t MemorySource::ReadAt(uint64_t offset, void* buffer, size_t size) {
    if (offset >= count) {
        return 0;
    }
    size_t n = std::min<uint64_t>(size, count - offset);
    std::memcpy(buffer, bytes + offset, n);
    return n;
}

namespace {

// Pulls the stream through a small buffer, so a stream of any declared size
// costs no more memory than this.
class StreamReader {
public:
    StreamReader(Source& from, uint64_t start, uint64_t length)
        : source(from), next(start), left(length) {}

    bool Byte(uint8_t* value) {
        if (pos == fill && !Refill()) {
            return false;
        }
        *value = buffer[pos++];
        return true;
    }

    // Copies up to n bytes to out; returns how many there were.
    size_t Bytes(uint8_t* out, size_t n) {
        size_t done = 0;
        while (done < n) {
            if (pos == fill && !Refill()) {
                break;
            }
            size_t take = std::min(n - done, fill - pos);
            std::memcpy(out + done, buffer + pos, take);
            pos += take;
            done += take;
        }
        return done;
    }

private:
    bool Refill() {
        if (left == 0) {
            return false;
        }
        size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof(buffer)));
        fill = source.ReadAt(next, buffer, want);
        pos = 0;
        next += fill;
        left = fill == want ? left - fill : 0;  // a short read is the end of the data
        return fill > 0;
    }

    Source& source;
    uint64_t next;
    uint64_t left;
    uint8_t buffer[4096];
    size_t pos = 0;
    size_t fill = 0;
};

}  // namespace

UnpackResult UnpackIndices(Source& source, uint64_t offset, uint64_t packedSize, uint8_t* out,
                           size_t outSize, size_t* produced) {
    StreamReader in(source, offset, packedSize);
    size_t o = 0;
    UnpackResult result = UnpackResult::InputEnded;
    while (o < outSize) {
        uint8_t command;
        uint8_t a;
        if (!in.Byte(&command) || !in.Byte(&a)) {
            break;
        }
        if (command == kLiteral) {
            size_t n = std::min<size_t>(a, outSize - o);
            size_t got = in.Bytes(out + o, n);
            o += got;
            if (got < n) {
                break;
            }
            // Literal bytes beyond the end of the output are left unread.
        } else if (command == kCopy) {
            uint8_t count;
            if (!in.Byte(&count)) {
                break;
            }
            size_t distance = a;
            if (distance == 0 || distance > o) {
                result = UnpackResult::BadReference;
                break;
            }
            size_t n = std::min<size_t>(count, outSize - o);
            // Byte by byte: the copy may overlap its own output.
            for (size_t i = 0; i < n; ++i, ++o) {
                out[o] = out[o - distance];
            }
        } else {
            size_t n = std::min<size_t>(command, outSize - o);
            std::memset(out + o, a, n);
            o += n;
        }
    }
    if (o == outSize && result != UnpackResult::BadReference) {
        result = UnpackResult::Complete;
    }
    *produced = o;
    return result;
}

}  // namespace bmp
