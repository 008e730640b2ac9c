// The synthesiser of the game's sounds: notes voiced by patches (band-
// limited square and saw, triangle, sine and clocked noise oscillators,
// ADSR envelope, pitch envelope, vibrato, glide, unison, a state-variable
// filter, layers), mixed to mono with an echo, freed of DC, brought to
// its level and rounded to 16-bit samples. Everything is deterministic:
// noise comes from fixed seeds, so the same score gives the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "synth/Score.h"

// One key press for a patch. Times in seconds.
struct VoiceNote {
    double pitch = 60.0;      // MIDI note number
    double fromPitch = 60.0;  // where a glide starts; = pitch for none
    double held = 0.25;       // from key down to key up; the release follows
    double velocity = 1.0;
    uint32_t seed = 1;  // noise seed
};

// Frequency in Hz of a MIDI note number (fractions allowed).
double PitchToHz(double pitch);

// The envelope level (0..1) at t seconds after key down for a key held
// `held` seconds. Attacks shorter than 1 ms and releases shorter than 3 ms
// are lengthened to that, so no note starts or ends with a click.
double EnvelopeAt(const Patch& patch, double t, double held);
// Seconds from key down until the patch's note (with its layers) is silent.
double NoteDuration(const std::vector<Patch>& patches, int patch, double held);

// The samples of one note of patches[patch] and its layers at the rate,
// from key down to the end of the release, scaled by patch volume and
// velocity. The patch index must be valid and the layers resolved.
std::vector<double> RenderNote(const std::vector<Patch>& patches, int patch, const VoiceNote& note,
                               double rate);

// Figures of a finished sound, for the build's messages and the tests.
struct SoundFigures {
    size_t frames = 0;
    double seconds = 0.0;
    double peakDb = -200.0;      // loudest sample, dBFS
    double loudnessDb = -200.0;  // RMS of the loudest 0.4 s (wrapping for loops), dBFS
    double gainDb = 0.0;         // applied to the mix to reach the level
    size_t dataBytes = 0;        // sample data in the wave file
};

// The mix of the score before its level is set: the tracks' notes (tails
// wrapped to the start for a loop), the echo and the DC filter. A loop is
// exactly its length; a single sound runs to its given length or until its
// last tail has died away.
bool MixScore(const Score& score, std::vector<double>* mix, std::string* error);

// Loudness as SoundFigures measures it: the RMS of the loudest window of
// `window` samples (0: the whole sound); windows wrap around for a loop. A
// sound shorter than the window is measured as if silence surrounded it.
double LoudestRms(const std::vector<double>& samples, size_t window, bool wrap);

// Scales the mix so its loudest 0.4 s reaches the score's loudness unless
// its peak would rise above the score's peak first; trims a single sound's
// inaudible end (unless its length is given) and fades out its end over
// the score's fade time; rounds to 16 bits.
void LevelAndRound(const Score& score, std::vector<double> mix, std::vector<int16_t>* samples,
                   SoundFigures* figures);

// MixScore and LevelAndRound, then the hold check: a sound to be held whole
// must have at most 12288 bytes of data, a streamed one more.
bool RenderScore(const Score& score, std::vector<int16_t>* samples, SoundFigures* figures,
                 std::string* error);
