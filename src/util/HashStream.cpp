// FNV-1a over every byte written.
#include "util/HashStream.h"

int HashStream::Write(const void* data, int size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < size; ++i) {
        Add(bytes[i]);
    }
    return size;
}
