// The mix of a score: notes placed on the sample grid (a loop's tails wrap
// around to its start, so its end flows into its beginning), the echo, a
// DC filter, the level and the rounding to 16 bits.
#include <algorithm>
#include <cmath>

#include "sound/SoundPlayer.h"
#include "synth/Synth.h"

namespace {

// Turns a score into 16-bit mono samples in two passes, driven by RenderScore. MixScore settles
// the length, sums the rendered notes into the mix and a parallel echo send, then runs AddEcho and
// RemoveDc over the whole buffer. LevelAndRound takes that mix, finds one gain for all of it,
// trims and fades single sounds, and rounds. The order matters: the gain is measured on the signal
// with its echo and without its DC, and the size check needs the final sample count.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDcCutoff = 10.0;       // Hz
constexpr double kLoudnessWindow = 0.4;  // seconds
constexpr double kMaxSeconds = 600.0;    // the longest sound a score may make
constexpr double kMaxEchoTail = 8.0;     // seconds added after a single sound for its echo

double FromDb(double db) {
    return std::pow(10.0, db / 20.0);
}
double ToDb(double level) {
    // Silence has no logarithm, so it gets -200 dB, the same floor SoundFigures starts from.
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

// The seed depends on the note's position in the score alone, which keeps renderings repeatable;
// moving a track or note changes its noise. The last OR makes the seed odd, so it is never zero.
uint32_t NoteSeed(size_t track, size_t note) {
    uint32_t x = static_cast<uint32_t>(track + 1) * 0x01000193u ^ static_cast<uint32_t>(note);
    x *= 0x9E3779B1u;
    return (x ^ (x >> 15)) | 1u;
}

// Adds `value` at `index`: modulo the length for a loop, growing otherwise.
void AddAt(std::vector<double>* buffer, int64_t index, double value, bool wrap) {
    if (wrap) {
        // C++ remainders keep the sign of the dividend, so n is added before the second one: with
        // n = 100, index -3 lands on 97 and 250 on 50. The buffer must not be empty here.
        const int64_t n = static_cast<int64_t>(buffer->size());
        (*buffer)[static_cast<size_t>(((index % n) + n) % n)] += value;
        return;
    }
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= buffer->size()) {
        buffer->resize(static_cast<size_t>(index) + 1, 0.0);
    }
    (*buffer)[static_cast<size_t>(index)] += value;
}

// The echo line: each repeat is the send delayed once more, scaled by the
// feedback and darkened by the lowpass. For a loop the line runs around the
// buffer until what comes back from the previous lap has died away.
void AddEcho(const Score& score, const std::vector<double>& send, std::vector<double>* mix) {
    const size_t n = mix->size();
    // At least one sample of delay, so the line never reads the sample it is about to write.
    const size_t delay =
        static_cast<size_t>(std::max<int64_t>(1, std::llround(score.echoDelay * score.rate)));
    const double feedback = score.echoFeedback;
    const double a =
        score.echoLowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * score.echoLowpass / score.rate) : 1.0;
    std::vector<double> line(n, 0.0);
    int laps = 1;
    if (score.loop) {
        // Repeats that survive one lap of the loop feed the next.
        const double lapsPerEcho = static_cast<double>(delay) / static_cast<double>(n);
        const double repeats = feedback > 0.0 ? std::log(1e-7) / std::log(feedback) : 1.0;
        // One lap to fill the line, the laps the repeats need to fall to 1e-7, and one spare. With
        // feedback 0.5 that is about 23.3 repeats; a delay of a quarter loop gives 1 + 6 + 1 = 8
        // laps.
        laps = 1 + static_cast<int>(std::ceil(repeats * lapsPerEcho)) + 1;
        laps = std::min(laps, 64);
    }
    double state = 0.0;
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            double in = 0.0;
            if (i >= delay) {
                in = send[i - delay] + feedback * line[i - delay];
            } else if (score.loop) {
                // Whole loops are added before subtracting so the unsigned index can't go below
                // zero: n = 100, delay = 250, i = 10 gives (10 + 300 - 250) % 100 = 60.
                const size_t from = (i + n * ((delay / n) + 1) - delay) % n;
                in = send[from] + feedback * line[from];
            }
            // The lowpass sits inside the feedback path, so every repeat passes through it again;
            // with a = 1 the input goes through unchanged.
            state += a * (in - state);
            line[i] = state;
        }
    }
    // Added after the last lap, because each lap overwrites the line; adding inside the laps would
    // count the echo several times.
    for (size_t i = 0; i < n; ++i) {
        (*mix)[i] += line[i];
    }
}

// A first-order highpass far below anything musical takes out DC; a loop
// is filtered round and round until the filter's state has settled.
void RemoveDc(std::vector<double>* mix, double rate, bool loop) {
    const double r = std::exp(-2.0 * kPi * kDcCutoff / rate);
    const size_t n = mix->size();
    if (n == 0) {
        return;
    }
    int laps = 1;
    if (loop) {
        // Twenty time constants, after which the starting error has shrunk by e^-20. At 22050 Hz
        // that is about 7019 samples, so a loop of 2000 samples takes 1 + 4 = 5 laps.
        const double settle = rate / (2.0 * kPi * kDcCutoff) * 20.0;  // samples
        laps = 1 + static_cast<int>(std::ceil(settle / static_cast<double>(n)));
    }
    // In a loop the sample before the first is the last one, so the first difference is taken
    // across the seam; a single sound starts from silence.
    double x1 = loop ? mix->back() : 0.0;
    double y1 = 0.0;
    // A separate output keeps the mix unfiltered, since every lap must read the original input.
    std::vector<double> out(n);
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            const double x = (*mix)[i];
            y1 = x - x1 + r * y1;
            x1 = x;
            out[i] = y1;
        }
    }
    *mix = std::move(out);
}

}  // namespace

bool MixScore(const Score& score, std::vector<double>* mix, std::string* error) {
    const double rate = score.rate;
    const double spt = score.SecondsPerTick();
    const bool loop = score.loop;
    // Seconds take precedence over ticks, and a loop with neither uses its longest track. A single
    // sound with neither stays at -1, and its buffer grows as notes are added.
    int64_t fixed = -1;  // the sound's length in samples when known
    if (score.lengthSeconds > 0.0) {
        fixed = std::llround(score.lengthSeconds * rate);
    } else if (score.lengthTicks > 0) {
        fixed = std::llround(static_cast<double>(score.lengthTicks) * spt * rate);
    } else if (loop) {
        int64_t ticks = 0;
        for (const Track& t : score.tracks) {
            ticks = std::max(ticks, t.length);
        }
        const int64_t bar = score.BarTicks();
        // Rounds up to whole bars: with 96 ticks to a bar, 200 ticks become 3 bars, or 288.
        ticks = (ticks + bar - 1) / bar * bar;
        fixed = std::llround(static_cast<double>(ticks) * spt * rate);
    }
    // Must come before any note is placed, as wrapping takes a remainder by the buffer's length.
    if (loop && fixed <= 0) {
        *error = score.source + ": the loop is empty";
        return false;
    }
    // Every note must end within the longest sound a score may make.
    for (const Track& t : score.tracks) {
        if (static_cast<double>(t.length) * spt > kMaxSeconds) {
            *error = score.source + ": track " + t.name + " runs past " +
                     std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
            return false;
        }
    }
    if (fixed > static_cast<int64_t>(kMaxSeconds * rate)) {
        *error = score.source + ": the sound is longer than " +
                 std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
        return false;
    }
    mix->assign(fixed > 0 ? static_cast<size_t>(fixed) : 0, 0.0);
    std::vector<double> send(mix->size(), 0.0);
    for (size_t ti = 0; ti < score.tracks.size(); ++ti) {
        const Track& track = score.tracks[ti];
        for (size_t ni = 0; ni < track.notes.size(); ++ni) {
            const Note& note = track.notes[ni];
            VoiceNote voice;
            voice.pitch = note.pitch;
            voice.fromPitch = note.fromPitch;
            // The gate shortens the held part of the note, not its spacing: 48 ticks of 0.005 s at
            // gate 0.5 are held 0.12 s, and the release follows.
            voice.held = std::max(0.001, static_cast<double>(note.length) * track.gate * spt);
            voice.velocity = note.velocity;
            voice.seed = NoteSeed(ti, ni);
            const std::vector<double> samples = RenderNote(score.patches, track.patch, voice, rate);
            const int64_t start = std::llround(static_cast<double>(note.start) * spt * rate);
            for (size_t i = 0; i < samples.size(); ++i) {
                const int64_t at = start + static_cast<int64_t>(i);
                // A given length cuts off tails that run past it; a loop wraps them instead.
                if (!loop && fixed > 0 && at >= fixed) {
                    break;
                }
                const double v = samples[i] * track.volume;
                AddAt(mix, at, v, loop);
                // The send is taken after the track's volume, so turning a track down lowers its
                // echo too.
                if (track.echoSend > 0.0) {
                    if (send.size() < mix->size()) {
                        send.resize(mix->size(), 0.0);
                    }
                    AddAt(&send, at, v * track.echoSend, loop);
                }
            }
        }
    }
    if (score.echoDelay > 0.0) {
        if (!loop && fixed <= 0) {
            // Room for the echo to die away after the last note.
            const double repeats = score.echoFeedback > 0.0
                                       ? std::ceil(std::log(1e-4) / std::log(score.echoFeedback))
                                       : 1.0;
            // Repeats are counted until they fall to 1e-4. Feedback 0.5 needs 14, so a 0.3 s delay
            // adds 15 * 0.3 = 4.5 s; a 0.6 s delay would need 9 s and is held to 8.
            const double tail = std::min(kMaxEchoTail, (repeats + 1.0) * score.echoDelay);
            mix->resize(mix->size() + static_cast<size_t>(std::ceil(tail * rate)), 0.0);
        }
        // AddEcho indexes the send over the whole length of the mix, so the two must be equally
        // long.
        send.resize(mix->size(), 0.0);
        AddEcho(score, send, mix);
    }
    if (mix->empty()) {
        *error = score.source + ": the sound is empty";
        return false;
    }
    RemoveDc(mix, rate, loop);
    return true;
}

double LoudestRms(const std::vector<double>& samples, size_t window, bool wrap) {
    const size_t n = samples.size();
    if (n == 0) {
        return 0.0;
    }
    if (window == 0) {
        window = n;
    }
    if (window >= n) {
        // A sound shorter than the window counts as heard among silence.
        double sum = 0.0;
        for (double v : samples) {
            sum += v * v;
        }
        // Dividing by the window rather than the sound's length makes short sounds count as
        // quieter: 0.1 s in a 0.4 s window measures half its own RMS.
        return std::sqrt(sum / static_cast<double>(window));
    }
    // Windows overlap by about seven eighths, so the result is a close estimate of the loudest
    // stretch without trying each start.
    const size_t hop = std::max<size_t>(1, window / 8);
    // A loop may start a window at any sample and run over the seam; otherwise the window must
    // fit, so with n = 1000 and window = 400 the last possible start is 600.
    const size_t last = wrap ? n : n - window + 1;
    double loudest = 0.0;
    for (size_t begin = 0; begin < last; begin += hop) {
        double sum = 0.0;
        for (size_t i = 0; i < window; ++i) {
            const double v = samples[(begin + i) % n];
            sum += v * v;
        }
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / static_cast<double>(window));
}

void LevelAndRound(const Score& score, std::vector<double> mix, std::vector<int16_t>* samples,
                   SoundFigures* figures) {
    double peak = 0.0;
    for (double v : mix) {
        peak = std::max(peak, std::fabs(v));
    }
    const size_t window = static_cast<size_t>(kLoudnessWindow * score.rate);
    const double loud = LoudestRms(mix, window, score.loop);
    double gain = 1.0;
    if (peak > 0.0 && loud > 0.0) {
        // The smaller gain wins. With peak 0.5, RMS 0.1 and targets of -1 dB peak and -14 dB
        // loudness, the gains are 1.78 and 2.00, so the peak decides and the sound stays below its
        // loudness target. Silence keeps gain 1.
        gain = std::min(FromDb(score.peak) / peak, FromDb(score.loudness) / loud);
    }
    for (double& v : mix) {
        v *= gain;
    }
    const bool single = !score.loop;
    const bool lengthGiven = score.lengthSeconds > 0.0 || score.lengthTicks > 0;
    if (single && !lengthGiven) {
        // What is below half a step of the file's resolution is silence.
        const double quiet = 0.5 / (score.bits == 8 ? 128.0 : 32768.0);
        size_t end = mix.size();
        // Runs after the gain, since the threshold refers to final levels. One sample is kept even
        // if all are quiet.
        while (end > 1 && std::fabs(mix[end - 1]) < quiet) {
            --end;
        }
        mix.resize(end);
    }
    if (single) {
        // At most half the sound is faded, which leaves the beginning of very short sounds alone.
        // It follows the trim, or the fade could fall on samples that are then cut away.
        const size_t fade = std::min(mix.size() / 2, static_cast<size_t>(score.fade * score.rate));
        for (size_t i = 0; i < fade; ++i) {
            const double x = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
            // Counts back from the end along a raised cosine: a fade of 3 samples scales the last
            // three by 0.85, 0.5 and 0.15 in playing order.
            mix[mix.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * x);
        }
    }
    samples->resize(mix.size());
    double finalPeak = 0.0;
    for (size_t i = 0; i < mix.size(); ++i) {
        // Full scale upwards is 32767, as 1.0 * 32768 would not fit in 16 bits. Eight-bit scores
        // get 16-bit samples here as well.
        const double v = std::clamp(mix[i], -1.0, 32767.0 / 32768.0);
        (*samples)[i] = static_cast<int16_t>(std::lround(v * 32768.0));
        finalPeak = std::max(finalPeak, std::fabs(mix[i]));
    }
    figures->frames = mix.size();
    figures->seconds = static_cast<double>(mix.size()) / score.rate;
    figures->peakDb = ToDb(finalPeak);
    // Measured again after trim and fade, so this may differ from the level the gain aimed at.
    figures->loudnessDb = ToDb(LoudestRms(mix, window, score.loop));
    figures->gainDb = ToDb(gain);
    figures->dataBytes = mix.size() * (score.bits / 8u);
}

bool RenderScore(const Score& score, std::vector<int16_t>* samples, SoundFigures* figures,
                 std::string* error) {
    std::vector<double> mix;
    if (!MixScore(score, &mix, error)) {
        return false;
    }
    LevelAndRound(score, std::move(mix), samples, figures);
    // Exactly this many bytes still counts as whole; a stream needs at least one more. Both checks
    // come after rendering, so samples and figures are already filled in when they fail.
    const size_t limit = SoundPlayer::kBufferSize;
    if (score.hold == Score::Hold::Whole && figures->dataBytes > limit) {
        *error = score.source + ": " + std::to_string(figures->dataBytes) +
                 " bytes of samples; a sound held whole has at most " + std::to_string(limit);
        return false;
    }
    if (score.hold == Score::Hold::Stream && figures->dataBytes <= limit) {
        *error = score.source + ": " + std::to_string(figures->dataBytes) +
                 " bytes of samples; a streamed sound needs more than " + std::to_string(limit);
        return false;
    }
    return true;
}
