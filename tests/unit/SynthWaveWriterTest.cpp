// The wave writer: files it makes load through the game's reader and play
// back exactly the samples given, at 8 and 16 bits, held whole or streamed;
// 8-bit conversion; and the requests it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"
#include "sound/WaveFile.h"
#include "sound/WaveWriter.h"
#include "util/Stream.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioFormat;
using platform::headless::AudioPlayed;
using platform::headless::AudioQueuedBuffers;
using soundtest::OnlyOutput;

// A sweep over the whole 16-bit range, so every 8-bit step and both ends
// occur.
std::vector<int16_t> Ramp(size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // 40503 is odd, so it shares no factor with 65536 and the first 65536 indexes visit each
        // 16-bit value exactly once. Index 0 gives -32768, index 1 gives 7735, and index 2 wraps
        // round to -17298.
        out[i] = static_cast<int16_t>(-32768 + static_cast<int>((i * 40503u) % 65536u));
    }
    return out;
}

// The bytes the output should play for the samples.
std::vector<uint8_t> Expected(const std::vector<int16_t>& samples, int bits) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        if (bits == 8) {
            // The writer's own conversion is used here, so the round trip checks layout and
            // playback; the rounding itself is checked by the table in SynthWaveSample8Test.
            out.push_back(WaveSample8(s));
        } else {
            // 16-bit samples go low byte first: -2 is 0xFFFE and becomes FE, FF.
            out.push_back(static_cast<uint8_t>(s));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
    }
    return out;
}

// One sound to write and play. The count is in samples, which take one byte each at 8 bits and two
// at 16.
struct RoundTripCase {
    uint16_t bits;
    uint32_t rate;
    size_t count;
    int queuedAtStart;  // 1: held whole, 3: streamed
};

class SynthWaveWriterTest : public soundtest::SoundTest,
                            public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SynthWaveWriterTest, RoundTripsThroughTheGamesReader) {
    const RoundTripCase c = GetParam();
    const std::vector<int16_t> samples = Ramp(c.count);
    WaveSamples wave;
    // The wave just points at the samples, so the vector must outlive the write. Channels keep
    // their default, which the head check below expects to be 1.
    wave.samples = samples.data();
    wave.count = samples.size();
    wave.rate = c.rate;
    wave.bits = c.bits;
    MemoryOutStream out;
    ASSERT_TRUE(::WriteWave(out, wave));
    const std::vector<uint8_t>& bytes = out.Bytes();
    const std::vector<uint8_t> data = Expected(samples, c.bits);

    // The head as the reader sees it; RIFF's size covers the even-padded file.
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_EQ(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24),
              static_cast<int>(bytes.size() - 8));
    const String path = WriteFile("w.wav", bytes);
    {
        // The stream goes out of scope with this block, before the player opens the same path.
        FileInStream file(path);
        WaveFileInfo info;
        ASSERT_TRUE(ReadWaveFileHead(file, &info));
        EXPECT_EQ(info.format.formatTag, 1);
        EXPECT_EQ(info.format.channels, 1);
        EXPECT_EQ(info.format.samplesPerSec, c.rate);
        EXPECT_EQ(info.format.bitsPerSample, c.bits);
        EXPECT_EQ(info.format.blockAlign, c.bits / 8);
        EXPECT_EQ(info.format.avgBytesPerSec, c.rate * (c.bits / 8));
        EXPECT_EQ(info.dataOffset, kWaveDataOffset);
        // The data length leaves out the padding: a single 8-bit sample has length 1 although the
        // file size is even.
        EXPECT_EQ(info.dataLength, data.size());
    }

    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(path));
    const platform::WaveOut device = OnlyOutput();
    EXPECT_EQ(AudioFormat(device).bitsPerSample, c.bits);
    EXPECT_EQ(AudioFormat(device).samplesPerSec, c.rate);
    player.Play(0);
    AudioAdvance(0);
    // Counted before any playing time passes, so it shows what Play queued at the start.
    EXPECT_EQ(AudioQueuedBuffers(device), c.queuedAtStart);
    // The longest case, 70001 samples at 22050 a second, lasts about 3.2 s. The limit turns a
    // sound that does not end into a failure below instead of a hang.
    for (int ms = 0; player.IsPlaying() != 0 && ms < 60000; ++ms) {
        AudioAdvance(1);
    }
    EXPECT_EQ(player.IsPlaying(), 0);
    // An exact match also proves that the pad byte is not played and that streaming neither drops
    // nor repeats anything between buffers.
    EXPECT_EQ(AudioPlayed(device), data);
}

// The counts sit on both sides of the limit for holding a sound whole, 12288 bytes: 12288 samples
// at 8 bits or 6144 at 16 are held, and one sample more is streamed. Odd 8-bit counts bring in the
// padding.
INSTANTIATE_TEST_SUITE_P(
    Formats, SynthWaveWriterTest,
    ::testing::Values(RoundTripCase{8, 11025, 1, 1}, RoundTripCase{8, 11025, 12288, 1},
                      RoundTripCase{8, 22050, 12289, 3}, RoundTripCase{8, 22050, 70001, 3},
                      RoundTripCase{16, 22050, 6144, 1}, RoundTripCase{16, 22050, 6145, 3},
                      RoundTripCase{16, 44100, 50000, 3}));

TEST(SynthWaveSample8Test, RoundsToTheNearestStepAndClamps) {
    struct Case {
        int16_t in;
        uint8_t out;
    };
    // A step is 256 wide, centred on 128, and halves round away from zero: 384 is 1.5 steps and
    // gives 130, -128 is -0.5 and gives 127. 32640 would round to 256, so it is clamped to 255.
    const Case cases[] = {
        {0, 128},     {127, 128},   {128, 129},   {-128, 127}, {-129, 127},
        {255, 129},   {256, 129},   {383, 129},   {384, 130},  {-32768, 0},
        {32767, 255}, {32640, 255}, {32639, 255}, {-32639, 1}, {-32640, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int{WaveSample8(c.in)}, int{c.out}) << c.in;
    }
}

TEST(SynthWaveWriterRefusalTest, RefusesWhatNoWaveFileHolds) {
    const int16_t two[2] = {1, 2};
    struct Case {
        const char* what;
        WaveSamples wave;
    };
    // Each row spoils one thing in an otherwise valid wave. The count is in samples, not frames,
    // so 1 sample on 2 channels is half a frame. A null pointer is refused here because the count
    // is 2; with a count of 0 it is accepted below.
    const Case cases[] = {
        {"12 bits", {two, 2, 22050, 12, 1}},
        {"no channels", {two, 2, 22050, 16, 0}},
        {"half a frame", {two, 1, 22050, 16, 2}},
        {"rate 0", {two, 2, 0, 16, 1}},
        {"no samples behind a count", {nullptr, 2, 22050, 16, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(EncodeWave(c.wave, &bytes)) << c.what;
    }
    // An empty sound is still a valid file: the head alone.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeWave(WaveSamples{nullptr, 0, 11025, 8, 1}, &bytes));
    EXPECT_EQ(bytes.size(), kWaveDataOffset);
}

}  // namespace
