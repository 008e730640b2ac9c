// Shared by the sound tests: wave files written into a scratch folder, and
// helpers that drive the headless audio sink.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "util/String.h"

namespace soundtest {

// The head fields of a wave file; the defaults make a valid 8-bit mono
// 16 kHz file (16 bytes per millisecond, one byte per sample frame).
struct WaveSpec {
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 16000;
    uint16_t bits = 8;
    int blockAlign = -1;  // -1: channels * bits / 8
    uint32_t formatSize = 16;
    int64_t padding = -1;     // bytes after the format fields; -1: formatSize - 16
    int64_t dataLength = -1;  // -1: the number of sample bytes written
};

inline void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutTag(std::vector<uint8_t>* out, const char* tag) {
    // Byte by byte: GCC 12 at -O2 and above warns falsely
    // (-Wstringop-overflow) on a ranged insert here.
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<uint8_t>(tag[i]));
    }
}

// The file's bytes: head, format chunk, one 12-byte chunk, data chunk.
inline std::vector<uint8_t> MakeWave(const WaveSpec& spec, const std::vector<uint8_t>& samples) {
    std::vector<uint8_t> out;
    const uint16_t align = spec.blockAlign >= 0
                               ? static_cast<uint16_t>(spec.blockAlign)
                               : static_cast<uint16_t>(spec.channels * spec.bits / 8);
    PutTag(&out, spec.riff);
    Put32(&out, 0);  // the reader ignores the size
    PutTag(&out, spec.wave);
    PutTag(&out, "fmt ");
    Put32(&out, spec.formatSize);
    Put16(&out, spec.formatTag);
    Put16(&out, spec.channels);
    Put32(&out, spec.rate);
    Put32(&out, spec.rate * align);
    Put16(&out, align);
    Put16(&out, spec.bits);
    const int64_t padding =
        spec.padding >= 0 ? spec.padding : std::max<int64_t>(0, int64_t{spec.formatSize} - 16);
    out.insert(out.end(), static_cast<size_t>(padding), 0);
    PutTag(&out, "fact");
    Put32(&out, 4);
    Put32(&out, static_cast<uint32_t>(samples.size()));
    PutTag(&out, "data");
    Put32(&out, spec.dataLength >= 0 ? static_cast<uint32_t>(spec.dataLength)
                                     : static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Sample bytes in which no 4096-byte piece repeats: little-endian 16-bit
// counters starting at `first`, so every sample tells its own offset.
inline std::vector<uint8_t> CountingSamples(size_t bytes, uint16_t first = 0) {
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        const uint16_t value = static_cast<uint16_t>(first + i / 2);
        out[i] = static_cast<uint8_t>(i % 2 == 0 ? value : value >> 8);
    }
    return out;
}

// `data` repeated to `length` bytes.
inline std::vector<uint8_t> Repeated(const std::vector<uint8_t>& data, size_t length) {
    std::vector<uint8_t> out(length);
    for (size_t i = 0; i < length; ++i) {
        out[i] = data[i % data.size()];
    }
    return out;
}

// A scratch folder per test, and a clean headless machine around it.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        root = kit::FreshScratchFolder("sound");
    }

    void TearDown() override {
        EXPECT_EQ(platform::headless::AudioOutputCount(), 0) << "an output was left open";
        platform::headless::Reset();
        std::filesystem::remove_all(root);
    }

    // Writes the bytes to a file in the scratch folder; returns its path
    // (native paths are game paths with "/" separators).
    String WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = root / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return String(path.string().c_str());
    }

    String WriteWave(const std::string& name, const std::vector<uint8_t>& samples,
                     const WaveSpec& spec = WaveSpec{}) {
        return WriteFile(name, MakeWave(spec, samples));
    }

    std::filesystem::path root;
};

// The only open output (the tests open one at a time unless they say so).
inline platform::WaveOut OnlyOutput() {
    const std::vector<platform::WaveOut> outs = platform::headless::AudioOutputs();
    EXPECT_EQ(outs.size(), 1u);
    return outs.empty() ? nullptr : outs.front();
}

}  // namespace soundtest
