// The score and patch text of the game's sounds (assets/sounds/*.score and
// the patch files they use), parsed into notes on a tick grid, the patches
// that voice them and the settings of the wave file they become. The
// language is described in assets/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ticks per quarter note: every written length (down to 64th triplets) is a
// whole number of ticks, so bar lines can be checked exactly.
constexpr int64_t kTicksPerQuarter = 960;

enum class Waveform { Square, Triangle, Saw, Sine, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// Another patch sounded with every note of a patch.
struct PatchLayer {
    std::string name;
    int patch = -1;          // index into Score::patches, resolved after parsing
    double transpose = 0.0;  // semitones
    double volume = 1.0;
};

// How one instrument sounds. Times in seconds, pitches in semitones,
// frequencies in Hz, levels as amplitude factors.
struct Patch {
    std::string name;
    std::string where;  // "file:line" of its declaration
    Waveform wave = Waveform::Square;
    double duty = 0.5;  // square: the fraction of a period spent high
    double pwmRate = 0.0, pwmDepth = 0.0;
    double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05;
    // Pitch envelope: offset from pitchFrom to pitchTo over pitchTime, then held.
    double pitchFrom = 0.0, pitchTo = 0.0, pitchTime = 0.0;
    // Vibrato grows from nothing to its depth over vibratoDelay.
    double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;
    int unison = 1;       // oscillators per note
    double detune = 0.0;  // cents between the outermost unison oscillators
    FilterKind filter = FilterKind::None;
    double cutoff = 1000.0, resonance = 0.0;
    double cutoffTo = 0.0, cutoffTime = 0.0;  // sweep target (0: none) and its time
    double glide = 0.0;                       // time to slide from the track's previous note
    double volume = 1.0;
    std::vector<PatchLayer> layers;
};

struct Note {
    int64_t start = 0;        // ticks from the start of the sound
    int64_t length = 0;       // written length in ticks, ties included
    double pitch = 60.0;      // MIDI note number (c4 = 60, a4 = 69 = 440 Hz)
    double fromPitch = 60.0;  // the track's previous note, for glide; = pitch for the first
    double velocity = 1.0;
};

struct Track {
    std::string name;
    std::string where;
    int patch = -1;
    double volume = 1.0;
    double echoSend = 0.0;  // share of the track sent to the echo
    double gate = 1.0;      // share of each note's length that the key is held
    int64_t length = 0;     // ticks to the end of its last note or rest
    std::vector<Note> notes;
};

struct Score {
    std::string source;  // the score file's name, for messages
    std::string output;  // the wave file to write, e.g. "Menu.wav"
    uint32_t rate = 22050;
    uint16_t bits = 16;
    enum class Hold { Any, Whole, Stream } hold = Hold::Any;
    bool loop = false;
    double tempo = 120.0;  // quarter notes per minute
    int meterBeats = 4, meterUnit = 4;
    int64_t lengthTicks = -1;     // loop or sound length when given in bars
    double lengthSeconds = -1.0;  // when given in seconds
    double loudness = -16.0;      // dBFS: RMS of the loudest 0.4 s
    double peak = -1.0;           // dBFS: ceiling of the loudest sample
    double fade = 0.005;          // seconds faded out at the end of a single sound
    double echoDelay = 0.0;       // seconds; 0: no echo
    double echoFeedback = 0.0;
    double echoLowpass = 0.0;  // Hz; 0: unfiltered
    std::vector<Patch> patches;
    std::vector<Track> tracks;

    double SecondsPerTick() const { return 60.0 / (tempo * kTicksPerQuarter); }
    int64_t BarTicks() const { return meterBeats * 4 * kTicksPerQuarter / meterUnit; }
};

// Parses a score file; `use` lines name patch files relative to its folder.
// On failure returns false and sets *error to "file:line: message".
bool ParseScoreFile(const std::string& nativePath, Score* out, std::string* error);
// The same for text in memory; `use` files are found in baseDir.
bool ParseScoreText(const std::string& text, const std::string& fileName,
                    const std::string& baseDir, Score* out, std::string* error);

// The MIDI number of a note name such as "c4", "f#3" or "bb2"; false when
// the text is no note name.
bool ParseNoteName(const std::string& text, double* pitch);
// The ticks of a written length such as "8", "4.", "8t", "2+8" or "0.25s"
// (seconds, at the given seconds per tick); false when malformed.
bool ParseLength(const std::string& text, double secondsPerTick, int64_t* ticks);
