// Reading the head of a wave file, field by field, little-endian.
#include "sound/WaveFile.h"

#include <cstring>

namespace {

bool ReadBytes(FileInStream& file, void* bytes, int count) {
    return file.Read(bytes, count) == count;
}

bool ReadU16(FileInStream& file, uint16_t* value) {
    uint8_t b[2];
    if (!ReadBytes(file, b, 2)) {
        return false;
    }
    *value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ReadU32(FileInStream& file, uint32_t* value) {
    uint8_t b[4];
    if (!ReadBytes(file, b, 4)) {
        return false;
    }
    *value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool ReadTag(FileInStream& file, const char* expected) {
    char tag[4];
    return ReadBytes(file, tag, 4) && std::memcmp(tag, expected, 4) == 0;
}

}  // namespace

bool ReadWaveFileHead(FileInStream& file, WaveFileInfo* info) {
    uint32_t ignored = 0;
    uint32_t formatSize = 0;
    if (!file.Seek(0) || !ReadTag(file, "RIFF") || !ReadU32(file, &ignored) ||
        !ReadTag(file, "WAVE") || !ReadU32(file, &ignored) || !ReadU32(file, &formatSize)) {
        return false;
    }
    platform::WaveFormat format;
    if (!ReadU16(file, &format.formatTag) || !ReadU16(file, &format.channels) ||
        !ReadU32(file, &format.samplesPerSec) || !ReadU32(file, &format.avgBytesPerSec) ||
        !ReadU16(file, &format.blockAlign) || !ReadU16(file, &format.bitsPerSample)) {
        return false;
    }
    format.extraSize = 0;
    // The chunk must hold the fields just read, and the samples' offset must
    // fit the 32-bit field that keeps it.
    const uint64_t dataOffset = static_cast<uint64_t>(formatSize) + 40;
    if (formatSize < 16 || dataOffset > INT32_MAX) {
        return false;
    }
    // Skip the rest of the format chunk, the extra chunk and the data id.
    uint32_t dataLength = 0;
    if (!file.Seek(static_cast<long>(dataOffset - 4)) || !ReadU32(file, &dataLength)) {
        return false;
    }
    info->format = format;
    info->dataOffset = static_cast<uint32_t>(dataOffset);
    info->dataLength = dataLength;
    return true;
}
