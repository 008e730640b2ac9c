// The seven built wave files in the game's Data folder: each loads through
// the sound player in the mode its use needs (music and jingles streamed,
// effects held whole), lasts as long as its part in the game wants, peaks
// below full scale without DC, starts and ends in silence, and the music
// loops without a jump at the seam. Skipped when the files are not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"
#include "sound/WaveFile.h"
#include "synth/Synth.h"
#include "util/Stream.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioPlayed;
using platform::headless::AudioQueuedBuffers;

const std::string kData = std::string(ZARNOTH_GAME_DIR) + "/Data/";

struct BuiltSound {
    const char* file;
    bool whole;  // held whole in the player's buffer; streamed otherwise
    bool loop;
    double minSeconds, maxSeconds;
    // The quietest peak that still matters; the gun's sounds repeat all the
    // time and are kept far down on purpose.
    double minPeakDb = -12.0;
};

const BuiltSound kSounds[] = {
    {"Menu.wav", false, true, 30.0, 120.0},
    {"music1.wav", false, true, 30.0, 120.0},
    // The stage clear phase lasts 4 s and restarts its jingle once it has
    // ended: the jingle outlasts the phase so that it plays only once.
    {"Clear.wav", false, false, 4.1, 4.6},
    // The game over phase lasts 7 s: the jingle plays twice.
    {"Over.wav", false, false, 3.0, 3.5},
    {"Explosion.wav", true, false, 0.6, 1.0},
    {"Damage1.wav", true, false, 0.1, 0.15},
    {"Recive.wav", true, false, 0.2, 0.4},
    // A track per stage, at least a minute each, and the boss theme.
    {"Stage1.wav", false, true, 60.0, 120.0},
    {"Stage2.wav", false, true, 60.0, 120.0},
    {"Stage3.wav", false, true, 60.0, 120.0},
    {"Stage4.wav", false, true, 60.0, 120.0},
    {"Stage5.wav", false, true, 60.0, 120.0},
    {"Boss.wav", false, true, 20.0, 120.0},
    // The gun's sounds repeat up to ten times a second: each is over well
    // before the next volley.
    {"Shot.wav", true, false, 0.03, 0.08, -18.0},
    {"Missile.wav", true, false, 0.08, 0.2},
    {"Laser.wav", true, false, 0.04, 0.1},
    // The beam's hum loops while the beam fires.
    {"Beam.wav", true, true, 0.2, 0.3, -24.0},
    {"Bomb.wav", true, false, 0.5, 1.1},
    {"Warning.wav", true, false, 0.8, 1.1},
    // Long and heavy: streamed.
    {"BossDeath.wav", false, false, 2.0, 4.0},
    {"Lost.wav", true, false, 0.6, 1.1},
    {"Life.wav", true, false, 0.4, 1.0},
    {"Item.wav", true, false, 0.1, 0.25},
    {"Energy.wav", true, false, 0.15, 0.3},
    {"MenuMove.wav", true, false, 0.02, 0.08},
    {"Confirm.wav", true, false, 0.08, 0.25},
    {"Back.wav", true, false, 0.08, 0.25},
    {"Key.wav", true, false, 0.015, 0.06},
};

void PrintTo(const BuiltSound& sound, std::ostream* os) {
    *os << sound.file;
}

struct Decoded {
    WaveFileInfo info;
    std::vector<uint8_t> data;
    std::vector<double> samples;  // -1..1
};

bool Decode(const std::string& path, Decoded* out) {
    FileInStream file(path.c_str());
    if (!file.IsOpen() || !ReadWaveFileHead(file, &out->info)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < out->info.dataOffset + uint64_t{out->info.dataLength}) {
        return false;
    }
    out->data.assign(bytes.begin() + out->info.dataOffset,
                     bytes.begin() + out->info.dataOffset + out->info.dataLength);
    out->samples.clear();
    if (out->info.format.bitsPerSample == 8) {
        for (uint8_t b : out->data) {
            out->samples.push_back((b - 128) / 128.0);
        }
    } else {
        for (size_t i = 0; i + 1 < out->data.size(); i += 2) {
            const int16_t v = static_cast<int16_t>(out->data[i] | (out->data[i + 1] << 8));
            out->samples.push_back(v / 32768.0);
        }
    }
    return !out->samples.empty();
}

class SynthDataTest : public soundtest::SoundTest,
                      public ::testing::WithParamInterface<BuiltSound> {};

TEST_P(SynthDataTest, LoadsInItsModeWithSoundShapeAndLevel) {
    const BuiltSound c = GetParam();
    const std::string path = kData + c.file;
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is not built";
    }
    Decoded wave;
    ASSERT_TRUE(Decode(path, &wave)) << path;
    const platform::WaveFormat& f = wave.info.format;
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 1);
    ASSERT_TRUE(f.bitsPerSample == 8 || f.bitsPerSample == 16);
    EXPECT_EQ(f.blockAlign, f.bitsPerSample / 8);
    EXPECT_EQ(f.avgBytesPerSec, f.samplesPerSec * f.blockAlign);
    const double seconds = static_cast<double>(wave.samples.size()) / f.samplesPerSec;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    EXPECT_EQ(wave.info.dataLength <= static_cast<uint32_t>(SoundPlayer::kBufferSize), c.whole)
        << wave.info.dataLength << " bytes";

    // The player takes it in that mode: one buffer queued, or all three.
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(path.c_str()));
    const platform::WaveOut out = soundtest::OnlyOutput();
    player.Play(c.loop ? 1 : 0);
    AudioAdvance(0);
    EXPECT_EQ(AudioQueuedBuffers(out), c.whole ? 1 : 3);
    AudioAdvance(200);
    const std::vector<uint8_t> played = AudioPlayed(out);
    ASSERT_FALSE(played.empty());
    const size_t n = std::min(played.size(), wave.data.size());
    EXPECT_TRUE(std::equal(played.begin(), played.begin() + n, wave.data.begin()));
    player.Release();

    // Level: loud enough to matter, never at full scale, no DC.
    double peak = 0.0;
    double sum = 0.0;
    for (double v : wave.samples) {
        peak = std::max(peak, std::fabs(v));
        sum += v;
    }
    const double peakDb = 20.0 * std::log10(peak);
    EXPECT_LE(peakDb, -0.9);
    EXPECT_GE(peakDb, c.minPeakDb);
    EXPECT_LT(std::fabs(sum / static_cast<double>(wave.samples.size())), 0.003);

    const double step = 2.0 / (f.bitsPerSample == 8 ? 256.0 : 65536.0);
    if (c.loop) {
        // The end flows into the start: the seam is no bigger a step than
        // the largest few in a thousand inside the music.
        std::vector<double> steps;
        for (size_t i = 1; i < wave.samples.size(); ++i) {
            steps.push_back(std::fabs(wave.samples[i] - wave.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        const double usual = steps[steps.size() * 997 / 1000];
        EXPECT_LE(std::fabs(wave.samples.front() - wave.samples.back()), usual + step)
            << "usual step " << usual;
    } else {
        // Starts from silence and dies away to it: no click at either end.
        EXPECT_LE(std::fabs(wave.samples.front()), 0.02);
        EXPECT_LE(std::fabs(wave.samples.back()), 2 * step);
    }
}

INSTANTIATE_TEST_SUITE_P(Built, SynthDataTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<BuiltSound>& param) {
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The music is levelled: every track within a few dB of the others, so
// that no stage is louder than the next, and all of it sits below the
// effects that must stand out over it.
TEST(SynthDataLevelsTest, MusicIsLevelledAndQuieterThanTheEffects) {
    const std::set<std::string> standOut = {"Explosion.wav", "Recive.wav", "Bomb.wav",
                                            "Warning.wav",   "Lost.wav",   "Life.wav",
                                            "BossDeath.wav"};
    double loudestMusic = 0.0;
    double quietestMusic = 1.0;
    double quietestEffect = 1.0;
    for (const BuiltSound& c : kSounds) {
        const std::string name = c.file;
        const bool music = c.loop && !c.whole;
        if (!music && standOut.count(name) == 0) {
            continue;
        }
        Decoded wave;
        if (!std::filesystem::exists(kData + name)) {
            GTEST_SKIP() << kData + name << " is not built";
        }
        ASSERT_TRUE(Decode(kData + name, &wave));
        const double rms = LoudestRms(
            wave.samples, static_cast<size_t>(0.4 * wave.info.format.samplesPerSec), music);
        SCOPED_TRACE(name);
        if (music) {
            loudestMusic = std::max(loudestMusic, rms);
            quietestMusic = std::min(quietestMusic, rms);
        } else {
            quietestEffect = std::min(quietestEffect, rms);
        }
    }
    const auto db = [](double v) { return 20.0 * std::log10(v); };
    EXPECT_LT(db(loudestMusic) - db(quietestMusic), 3.0);
    EXPECT_LT(db(loudestMusic), db(quietestEffect) - 2.0);
}

}  // namespace
