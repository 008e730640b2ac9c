// The synthesiser: envelope shape, oscillator pitch, duty and DC, pitch
// movement, noise clock and seeds, filters; the mix (a loop's tails and
// echoes wrap into its start, a single sound ends silent), the level
// (peak ceiling and loudness target) and the hold checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "synth/Score.h"
#include "synth/Synth.h"

namespace {

constexpr double kRate = 22050.0;

Patch Steady(Waveform wave) {
    Patch p;
    p.wave = wave;
    p.attack = 0.001;
    p.decay = 0.0;
    p.sustain = 1.0;
    p.release = 0.003;
    return p;
}

std::vector<double> Play(const Patch& patch, double pitch, double held, double fromPitch = -1.0,
                         uint32_t seed = 1) {
    VoiceNote note;
    note.pitch = pitch;
    note.fromPitch = fromPitch < 0 ? pitch : fromPitch;
    note.held = held;
    note.seed = seed;
    return RenderNote({patch}, 0, note, kRate);
}

// Upward crossings of the signal's mean between two times, per second.
double CrossingRate(const std::vector<double>& s, double from, double to, double rate = kRate) {
    const size_t a = static_cast<size_t>(from * rate);
    const size_t b = static_cast<size_t>(to * rate);
    double mean = 0.0;
    for (size_t i = a; i < b; ++i) {
        mean += s[i];
    }
    mean /= static_cast<double>(b - a);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) {
        crossings += (s[i - 1] < mean && s[i] >= mean) ? 1 : 0;
    }
    return crossings / (to - from);
}

double Mean(const std::vector<double>& s, size_t a, size_t b) {
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        sum += s[i];
    }
    return sum / static_cast<double>(b - a);
}

double Rms(const std::vector<double>& s, size_t a, size_t b) {
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        sum += s[i] * s[i];
    }
    return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(SynthRenderTest, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    Patch p;
    p.attack = 0.01;
    p.decay = 0.1;
    p.sustain = 0.5;
    p.release = 0.2;
    struct Case {
        double t, held, level;
    };
    const Case cases[] = {
        {0.0, 0.5, 0.0},
        {0.005, 0.5, 0.5},
        {0.01, 0.5, 1.0},
        {0.11, 0.5, 0.5},
        {0.3, 0.5, 0.5},
        {0.5, 0.5, 0.5},
        {0.6, 0.5, 0.0625},
        {0.7, 0.5, 0.0},
        {2.0, 0.5, 0.0},
        {-0.1, 0.5, 0.0},
        // Let go during the attack: the release starts from where it got to.
        {0.005, 0.005, 0.5},
        {0.105, 0.005, 0.0625},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EnvelopeAt(p, c.t, c.held), c.level, 1e-9) << "t " << c.t;
    }
    // No attack and no release still take a millisecond and three.
    Patch sharp;
    sharp.attack = 0.0;
    sharp.release = 0.0;
    EXPECT_NEAR(EnvelopeAt(sharp, 0.0005, 1.0), 0.5, 1e-9);
    EXPECT_GT(EnvelopeAt(sharp, 1.002, 1.0), 0.0);
    EXPECT_EQ(EnvelopeAt(sharp, 1.0031, 1.0), 0.0);

    // A note lasts until its longest layer has released.
    Patch layered = p;
    layered.layers.push_back({"long", 1, 0.0, 1.0});
    Patch longRelease = p;
    longRelease.release = 1.5;
    EXPECT_NEAR(NoteDuration({layered, longRelease}, 0, 0.5), 2.0, 1e-9);
    EXPECT_NEAR(NoteDuration({layered, longRelease}, 1, 0.5), 2.0, 1e-9);
    EXPECT_NEAR(NoteDuration({p}, 0, 0.5), 0.7, 1e-9);
}

// Every wave sounds at the note's pitch and carries no DC, whatever the duty.
TEST(SynthRenderTest, OscillatorsSoundTheirPitchWithoutDc) {
    struct Case {
        Waveform wave;
        double duty;
    };
    const Case cases[] = {
        {Waveform::Square, 0.5}, {Waveform::Square, 0.25},  {Waveform::Square, 0.125},
        {Waveform::Saw, 0.5},    {Waveform::Triangle, 0.5}, {Waveform::Sine, 0.5},
    };
    for (const Case& c : cases) {
        Patch p = Steady(c.wave);
        p.duty = c.duty;
        const std::vector<double> s = Play(p, 69, 1.0);  // a4, 440 Hz
        ASSERT_GE(s.size(), static_cast<size_t>(kRate));
        const size_t a = static_cast<size_t>(0.1 * kRate);
        const size_t b = static_cast<size_t>(0.9 * kRate);
        SCOPED_TRACE(static_cast<int>(c.wave));
        EXPECT_NEAR(CrossingRate(s, 0.1, 0.9), 440.0, 3.0);
        EXPECT_NEAR(Mean(s, a, b), 0.0, 0.01);
        EXPECT_GT(Rms(s, a, b), 0.3);
        if (c.wave == Waveform::Square) {
            size_t high = 0;
            for (size_t i = a; i < b; ++i) {
                high += s[i] > 0.0 ? 1 : 0;
            }
            EXPECT_NEAR(static_cast<double>(high) / static_cast<double>(b - a), c.duty, 0.02);
        }
    }
}

TEST(SynthRenderTest, PitchEnvelopeGlideAndTranspositionMoveThePitch) {
    Patch slide = Steady(Waveform::Sine);
    slide.pitchFrom = 12;
    slide.pitchTo = 0;
    slide.pitchTime = 0.5;
    const std::vector<double> s = Play(slide, 69, 1.0);
    EXPECT_NEAR(CrossingRate(s, 0.0, 0.05), 440.0 * std::pow(2.0, 11.4 / 12.0), 25.0);
    EXPECT_NEAR(CrossingRate(s, 0.6, 0.95), 440.0, 4.0);

    Patch glide = Steady(Waveform::Sine);
    glide.glide = 0.3;
    const std::vector<double> g = Play(glide, 69, 1.0, 57);  // from a3
    EXPECT_LT(CrossingRate(g, 0.0, 0.05), 260.0);
    EXPECT_NEAR(CrossingRate(g, 0.4, 0.9), 440.0, 4.0);

    // A layer sounds at its own transposition.
    Patch silent = Steady(Waveform::Sine);
    silent.volume = 0.0;
    silent.layers.push_back({"up", 1, 12.0, 1.0});
    VoiceNote note;
    note.pitch = 57;
    note.fromPitch = 57;
    note.held = 1.0;
    const std::vector<double> l = RenderNote({silent, Steady(Waveform::Sine)}, 0, note, kRate);
    EXPECT_NEAR(CrossingRate(l, 0.1, 0.9), 440.0, 3.0);
}

// Noise holds each level for one period of its pitch; its levels come from
// the seed alone.
TEST(SynthRenderTest, NoiseIsClockedByPitchAndFixedBySeed) {
    const Patch noise = Steady(Waveform::Noise);
    const std::vector<double> a = Play(noise, 60, 0.5, -1, 7);
    EXPECT_EQ(a, Play(noise, 60, 0.5, -1, 7));
    EXPECT_NE(a, Play(noise, 60, 0.5, -1, 8));
    int changes = 0;
    const size_t b = static_cast<size_t>(0.4 * kRate);
    for (size_t i = static_cast<size_t>(0.1 * kRate); i < b; ++i) {
        changes += a[i] != a[i - 1] ? 1 : 0;
    }
    EXPECT_NEAR(changes / 0.3, PitchToHz(60), 15.0);  // the envelope is steady here
    EXPECT_NEAR(Mean(a, 0, a.size()), 0.0, 0.05);
}

TEST(SynthRenderTest, FiltersKeepTheirBand) {
    struct Case {
        FilterKind kind;
        double cutoff;
        double resonance;
        double pitch;
        double minRatio, maxRatio;  // filtered RMS over unfiltered
    };
    const Case cases[] = {
        {FilterKind::LowPass, 300, 0, 93, 0.0, 0.05},    // a 3.5 kHz tone under a 300 Hz lowpass
        {FilterKind::LowPass, 5000, 0, 45, 0.95, 1.05},  // a 110 Hz tone well inside it
        {FilterKind::LowPass, 440, 0.8, 69, 2.0, 3.0},   // resonance lifts the cutoff
        {FilterKind::HighPass, 4000, 0, 45, 0.0, 0.02},
        {FilterKind::HighPass, 100, 0, 93, 0.95, 1.05},
        {FilterKind::BandPass, 1000, 0.8, 69, 0.0, 0.3},
        {FilterKind::BandPass, 440, 0.8, 69, 0.95, 1.05},
    };
    for (const Case& c : cases) {
        Patch plain = Steady(Waveform::Sine);
        Patch filtered = plain;
        filtered.filter = c.kind;
        filtered.cutoff = c.cutoff;
        filtered.resonance = c.resonance;
        const std::vector<double> x = Play(plain, c.pitch, 0.5);
        const std::vector<double> y = Play(filtered, c.pitch, 0.5);
        const size_t a = static_cast<size_t>(0.1 * kRate);
        const size_t b = static_cast<size_t>(0.45 * kRate);
        const double ratio = Rms(y, a, b) / Rms(x, a, b);
        EXPECT_GE(ratio, c.minRatio) << static_cast<int>(c.kind) << " " << c.cutoff;
        EXPECT_LE(ratio, c.maxRatio) << static_cast<int>(c.kind) << " " << c.cutoff;
    }
}

Score Parsed(const std::string& text) {
    Score score;
    std::string error;
    EXPECT_TRUE(ParseScoreText(text, "t.score", ".", &score, &error)) << error;
    return score;
}

// A loop is exactly its bars long; a note ringing past the end and an echo
// falling after it sound again at the start, so the end flows into it.
TEST(SynthRenderTest, LoopTailsAndEchoesWrapToTheStart) {
    const Score score = Parsed(
        "sound L.wav\nrate 8000\nloop on\ntempo 60\necho 2 0.0\n"
        "patch ring\n  wave sine\n  env 0.001 0 1 2.5\nend\n"
        "patch tick\n  wave sine\n  env 0.001 0 1 0.01\nend\n"
        "track a patch=ring\n  r:2. a4:4 |\nend\n"
        "track b patch=tick echo=1\n  r:2 a5:16 r:16 r:8 r:4 |\nend\n");
    std::vector<double> mix;
    std::string error;
    ASSERT_TRUE(MixScore(score, &mix, &error)) << error;
    ASSERT_EQ(mix.size(), 4u * 8000u);
    // The ring's release (from 4 s) is heard during the first second.
    EXPECT_GT(Rms(mix, 3200, 4000), 0.05);
    EXPECT_NEAR(CrossingRate(mix, 0.4, 0.9, 8000), 440.0, 4.0);
    // The tick at 2 s echoes 2 s later: at the start of the next lap.
    Score tickOnly = score;
    tickOnly.tracks[0].notes.clear();
    std::vector<double> ticks;
    ASSERT_TRUE(MixScore(tickOnly, &ticks, &error));
    EXPECT_GT(Rms(ticks, 0, 1600), 0.1);
    EXPECT_LT(Rms(ticks, 4000, 15200), 1e-3);
    EXPECT_GT(Rms(ticks, 16000, 17600), 0.1);
    // No jump at the seam beyond what the tone itself does between samples.
    double biggest = 0.0;
    for (size_t i = 1; i < mix.size(); ++i) {
        biggest = std::max(biggest, std::fabs(mix[i] - mix[i - 1]));
    }
    EXPECT_LE(std::fabs(mix.front() - mix.back()), biggest);
}

// A single sound runs until its last tail is inaudible, starts and ends at
// silence and carries no DC; a given length is kept exactly.
TEST(SynthRenderTest, SingleSoundEndsSilentAndKeepsAGivenLength) {
    const std::string patches =
        "patch buzz\n  wave square\n  duty 0.2\n  env 0.001 0.2 0 0.05\nend\n";
    Score score =
        Parsed("sound S.wav\ntempo 60\n" + patches + "track a patch=buzz\n  c5:0.25s\nend\n");
    std::vector<int16_t> samples;
    SoundFigures figures;
    std::string error;
    ASSERT_TRUE(RenderScore(score, &samples, &figures, &error)) << error;
    EXPECT_GT(figures.seconds, 0.15);
    EXPECT_LT(figures.seconds, 0.25);
    EXPECT_EQ(figures.frames, samples.size());
    EXPECT_LE(std::abs(samples.front()), 600);
    EXPECT_LE(std::abs(samples.back()), 2);
    double sum = 0.0;
    for (int16_t s : samples) {
        sum += s;
    }
    EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 30.0);

    score = Parsed("sound S.wav\ntempo 60\nlength 1.5s\n" + patches +
                   "track a patch=buzz\n  c5:0.25s\nend\n");
    ASSERT_TRUE(RenderScore(score, &samples, &figures, &error)) << error;
    EXPECT_EQ(samples.size(), static_cast<size_t>(1.5 * 22050));
}

// The level: the loudest 0.4 s reaches the loudness unless the peak would
// pass its ceiling first; the same score always gives the same samples.
TEST(SynthRenderTest, LevelMeetsPeakCeilingOrLoudnessAndIsRepeatable) {
    struct Case {
        double loudness, peak;
        double wantPeakDb, wantLoudnessDb;  // 0: not checked
    };
    const Case cases[] = {
        {0, -1, -1, 0},     // loudness out of reach: the peak sits at the ceiling
        {-30, -1, 0, -30},  // a quiet target: met, and the peak stays lower
        {-6, -6, -6, 0},
    };
    for (const Case& c : cases) {
        const Score score =
            Parsed("sound S.wav\ntempo 60\nloudness " + std::to_string(c.loudness) + "\npeak " +
                   std::to_string(c.peak) +
                   "\npatch hiss\n  wave noise\n  env 0.001 0 1 0.1\n  lowpass 3000\nend\n"
                   "track a patch=hiss\n  c9:1s\nend\n");
        std::vector<int16_t> samples;
        SoundFigures figures;
        std::string error;
        ASSERT_TRUE(RenderScore(score, &samples, &figures, &error)) << error;
        int peak = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_NEAR(peakDb, figures.peakDb, 0.01);
        EXPECT_LE(peakDb, c.peak + 0.01);
        if (c.wantPeakDb != 0) {
            EXPECT_NEAR(peakDb, c.wantPeakDb, 0.01);
        }
        if (c.wantLoudnessDb != 0) {
            EXPECT_NEAR(figures.loudnessDb, c.wantLoudnessDb, 0.05);
            EXPECT_LT(peakDb, c.peak - 3);
        }
        std::vector<int16_t> again;
        ASSERT_TRUE(RenderScore(score, &again, &figures, &error));
        EXPECT_EQ(again, samples);
    }
}

// A slip of the pen that would make hours of sound stops the build instead.
TEST(SynthRenderTest, RefusesSoundsOfMoreThanTenMinutes) {
    const std::string patch = "patch p\n  wave sine\nend\n";
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"tempo 60\ntrack a patch=p\n  a4:1 (_:1)*200\nend\n",
         "t.score: track a runs past 600 seconds"},
        {"tempo 60\nlength 151 bars\ntrack a patch=p\n  a4\nend\n",
         "t.score: the sound is longer than 600 seconds"},
        {"tempo 60\nloop on\nlength 200 bars\ntrack a patch=p\n  a4\nend\n",
         "t.score: the sound is longer than 600 seconds"},
    };
    for (const auto& c : cases) {
        const Score score = Parsed(std::string("sound S.wav\n") + patch + c.text);
        std::vector<double> mix;
        std::string error;
        EXPECT_FALSE(MixScore(score, &mix, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(SynthRenderTest, HoldChecksTheSizeAgainstTheSoundPlayersBuffer) {
    struct Case {
        const char* settings;
        const char* error;  // empty: accepted
    };
    // 0.75 s of 8-bit samples at 16000 Hz: 12000 bytes.
    const Case cases[] = {
        {"rate 16000\nbits 8\nhold whole\nlength 0.75s\n", ""},
        {"rate 16000\nbits 16\nhold whole\nlength 0.75s\n",
         "t.score: 24000 bytes of samples; a sound held whole has at most 12288"},
        {"rate 16000\nbits 8\nhold stream\nlength 0.75s\n",
         "t.score: 12000 bytes of samples; a streamed sound needs more than 12288"},
        {"rate 16000\nbits 16\nhold stream\nlength 0.75s\n", ""},
    };
    for (const Case& c : cases) {
        const Score score = Parsed(std::string("sound S.wav\ntempo 60\n") + c.settings +
                                   "patch p\n  wave sine\nend\ntrack a patch=p\n  a4:0.5s\nend\n");
        std::vector<int16_t> samples;
        SoundFigures figures;
        std::string error;
        EXPECT_EQ(RenderScore(score, &samples, &figures, &error), c.error[0] == 0) << c.settings;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
