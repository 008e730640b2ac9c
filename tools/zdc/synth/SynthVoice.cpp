// One note of a patch: oscillators, envelopes, pitch movement and filter.
#include <algorithm>
#include <cmath>

#include "synth/Synth.h"

namespace {

// Renders one note of a patch, with the patches layered under it, into a buffer of samples.
// RenderNote starts RenderWithLayers, which recurses through the layers; for each patch
// RenderLayer works out pitch, duty, oscillators, filter and envelope sample by sample and adds
// the result to the one shared buffer. Oscillator and filter state last for one RenderLayer call,
// and noise seeds are mixed from the note's seed and the path to the layer, so equal arguments
// give equal samples. Patch indices must be in range and layers must not lead back to their own
// patch.
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinAttack = 0.001;
// Also keeps the divisor in EnvelopeAt above zero for a patch with no release.
constexpr double kMinRelease = 0.003;

// Deterministic seeds for the oscillators of a note: mixes the parts.
uint32_t MixSeed(uint32_t a, uint32_t b) {
    uint32_t x = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u);
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    // Zero is the one state xorshift cannot leave: NextNoise would return -1 for ever.
    return x != 0 ? x : 0x1234567u;
}

// xorshift32: a level in -1..1.
double NextNoise(uint32_t* state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    // State 0x80000000 gives 0; the largest state gives just under 1.
    return static_cast<double>(x) / 2147483648.0 - 1.0;
}

// The correction that takes the step out of a jump at phase 0 (polyBLEP),
// for a phase advancing dt per sample.
double Blep(double t, double dt) {
    // Just after the jump: -1 at t = 0, -0.25 at t = dt / 2, and 0 from t = dt on.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The mirror image just before the jump, rising from 0 towards 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap01(double x) {
    // Works for negatives too: -0.25 becomes 0.75, which the square wave needs for t - duty.
    return x - std::floor(x);
}

struct Oscillator {
    double phase = 0.0;
    double offset = 0.0;  // semitones of unison detune
    uint32_t noise = 1;
    double held = 0.0;  // the noise level being held
    // The step of the last pitch asked for: most samples of a note share
    // their pitch, and the power behind it is the dearest part of a note.
    double lastSemis = -1.0e9;
    // Cycles per sample at lastSemis plus offset. The starting lastSemis matches no real pitch, so
    // the first sample computes this.
    double lastStep = 0.0;
};

// Zero-state-variable filter (trapezoidal), one sample at a time.
class Filter {
public:
    // Leaves ic1 and ic2 alone, so the cutoff can move in mid-note without restarting the filter.
    void Set(double cutoff, double resonance, double rate) {
        // The tangent below runs off to infinity at half the rate; at 48000 the cutoff stops at
        // 21600.
        const double f = std::clamp(cutoff, 10.0, rate * 0.45);
        g = std::tan(kPi * f / rate);
        // Damping: resonance 0 gives 2, and 1 gives 0, where the filter rings without decay.
        k = 2.0 - 2.0 * resonance;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Step(FilterKind kind, double v0) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The state moves on only after v1 and v2 are worked out, as both need the old values.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
            case FilterKind::LowPass:
                return v2;
            case FilterKind::HighPass:
                return v0 - k * v1 - v2;
            case FilterKind::BandPass:
                // The factor k brings the peak of the band to a gain of 1.
                return k * v1;
            case FilterKind::None:
                break;
        }
        return v0;
    }

private:
    double g = 0.0, k = 2.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double ic1 = 0.0, ic2 = 0.0;
};

// Reads the phase without moving it; RenderLayer advances it afterwards.
double Oscillate(const Patch& p, Oscillator* osc, double dt, double duty) {
    const double t = osc->phase;
    switch (p.wave) {
        case Waveform::Sine:
            return std::sin(2.0 * kPi * t);
        case Waveform::Triangle:
            // 1 at t = 0, 0 at 0.25 and -1 at 0.5. It has no jump, so it needs no Blep.
            return 4.0 * std::fabs(t - 0.5) - 1.0;
        case Waveform::Saw:
            return 2.0 * t - 1.0 - Blep(t, dt);
        case Waveform::Square: {
            double v = t < duty ? 1.0 : -1.0;
            // Two jumps to smooth: up at phase 0 and down at phase duty.
            v += Blep(t, dt) - Blep(Wrap01(t - duty), dt);
            return v - (2.0 * duty - 1.0);  // no DC whatever the duty
        }
        case Waveform::Noise:
            return osc->held;
    }
    return 0.0;
}

// Adds one patch's own oscillators (no layers) into out.
void RenderLayer(const Patch& p, const VoiceNote& note, double transpose, double gain, double rate,
                 std::vector<double>* out) {
    const double held = std::max(note.held, 0.0);
    const size_t count =
        static_cast<size_t>(std::ceil((held + std::max(p.release, kMinRelease)) * rate));
    // Only ever grows, so a short layer leaves the tail of a longer one in place.
    if (out->size() < count) {
        out->resize(count, 0.0);
    }
    std::vector<Oscillator> oscs(static_cast<size_t>(std::max(1, p.unison)));
    for (size_t k = 0; k < oscs.size(); ++k) {
        // From -0.5 to 0.5: three oscillators with detune 20 sit at -0.1, 0 and 0.1 semitones.
        const double spread =
            oscs.size() > 1 ? static_cast<double>(k) / (oscs.size() - 1) - 0.5 : 0.0;
        oscs[k].offset = spread * p.detune / 100.0;
        oscs[k].phase = static_cast<double>(k) / static_cast<double>(oscs.size());
        oscs[k].noise = MixSeed(note.seed, static_cast<uint32_t>(k));
        // Draws the first level now, or noise would be silent until its phase first wraps.
        oscs[k].held = NextNoise(&oscs[k].noise);
    }
    // Keeps the loudness about level as oscillators are added: four get a gain of 0.5 each.
    const double unisonGain = 1.0 / std::sqrt(static_cast<double>(oscs.size()));
    Filter filter;
    const bool sweeping = p.filter != FilterKind::None && p.cutoffTo > 0.0;
    if (p.filter != FilterKind::None) {
        filter.Set(p.cutoff, p.resonance, rate);
    }
    const double level = gain * p.volume * note.velocity * unisonGain;
    const double base = note.pitch + transpose;
    const double glideFrom = note.fromPitch - note.pitch;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double semis = base;
        // A pitchTime of 0 skips the division and goes straight to pitchTo, which stays as an
        // offset for the rest of the note.
        if (p.pitchTime > 0.0 && t < p.pitchTime) {
            semis += p.pitchFrom + (p.pitchTo - p.pitchFrom) * (t / p.pitchTime);
        } else {
            semis += p.pitchTo;
        }
        if (p.vibratoDepth > 0.0) {
            // The depth grows from the start of the note: halfway through the delay it is half.
            const double grow = p.vibratoDelay > 0.0 ? std::min(1.0, t / p.vibratoDelay) : 1.0;
            semis += grow * p.vibratoDepth * std::sin(2.0 * kPi * p.vibratoRate * t);
        }
        if (p.glide > 0.0 && glideFrom != 0.0 && t < p.glide) {
            // From pitch 60 to 64 the offset is -4 at first, -2 halfway and 0 at the end.
            semis += glideFrom * (1.0 - t / p.glide);
        }
        double duty = p.duty;
        if (p.pwmDepth > 0.0) {
            duty = std::clamp(duty + p.pwmDepth * std::sin(2.0 * kPi * p.pwmRate * t), 0.02, 0.98);
        }
        double value = 0.0;
        for (Oscillator& osc : oscs) {
            // An exact comparison is enough, because offset never changes after setup.
            if (semis != osc.lastSemis) {
                osc.lastSemis = semis;
                osc.lastStep = PitchToHz(semis + osc.offset) / rate;
            }
            const double dt = osc.lastStep;
            if (p.wave == Waveform::Noise) {
                // A new level `dt` times per sample: the pitch is the clock.
                osc.phase += dt;
                // At a high pitch dt can pass 1, so all whole cycles are dropped, with one draw
                // per sample.
                if (osc.phase >= 1.0) {
                    osc.phase -= std::floor(osc.phase);
                    osc.held = NextNoise(&osc.noise);
                }
                value += osc.held;
                continue;
            }
            if (dt < 0.5) {  // above half the rate a tone only aliases
                value += Oscillate(p, &osc, dt, duty);
            }
            // Moves on even while the tone is left out, so it comes back in at the right phase.
            osc.phase = Wrap01(osc.phase + dt);
        }
        if (p.filter != FilterKind::None) {
            // The sweep moves the cutoff until its time is over, then
            // holds it: no new coefficients are needed after that.
            if (sweeping && (i == 0 || t <= p.cutoffTime + 1.0 / rate)) {
                const double x = p.cutoffTime > 0.0 ? std::min(1.0, t / p.cutoffTime) : 1.0;
                // Moves by equal ratios: from 200 to 3200, the halfway point is 800.
                filter.Set(p.cutoff * std::pow(p.cutoffTo / p.cutoff, x), p.resonance, rate);
            }
            value = filter.Step(p.filter, value);
        }
        (*out)[i] += value * level * EnvelopeAt(p, t, held);
    }
}

void RenderWithLayers(const std::vector<Patch>& patches, int index, const VoiceNote& note,
                      double transpose, double gain, double rate, uint32_t path,
                      std::vector<double>* out) {
    const Patch& p = patches[static_cast<size_t>(index)];
    VoiceNote own = note;
    // Only this patch's copy gets the mixed seed; layers receive the original note, so the path
    // alone tells them apart.
    own.seed = MixSeed(note.seed, path);
    RenderLayer(p, own, transpose, gain, rate, out);
    for (size_t k = 0; k < p.layers.size(); ++k) {
        const PatchLayer& layer = p.layers[k];
        // Transpositions add up and volumes multiply on the way down.
        RenderWithLayers(patches, layer.patch, note, transpose + layer.transpose,
                         gain * layer.volume, rate, MixSeed(path, static_cast<uint32_t>(k + 1)),
                         out);
    }
}

// Depends on time alone, so EnvelopeAt can ask for the level at the moment of release.
double GateLevel(const Patch& p, double t) {
    const double attack = std::max(p.attack, kMinAttack);
    if (t < attack) {
        return t / attack;
    }
    t -= attack;
    if (t < p.decay) {
        const double x = 1.0 - t / p.decay;
        // A cubic fall: with sustain 0.2, halfway through the decay the level is 0.2 + 0.8 * 0.125
        // = 0.3.
        return p.sustain + (1.0 - p.sustain) * x * x * x;
    }
    return p.sustain;
}

}  // namespace

double PitchToHz(double pitch) {
    // Pitch 69 is 440 Hz and each 12 steps double it: 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}

double EnvelopeAt(const Patch& p, double t, double held) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < held) {
        return GateLevel(p, t);
    }
    const double x = (t - held) / std::max(p.release, kMinRelease);
    if (x >= 1.0) {
        return 0.0;
    }
    const double y = 1.0 - x;
    // Fades from the level reached at release, so a note let go during its attack does not jump.
    return GateLevel(p, held) * y * y * y;
}

double NoteDuration(const std::vector<Patch>& patches, int patch, double held) {
    const Patch& p = patches[static_cast<size_t>(patch)];
    // The same length RenderLayer gives its samples, before rounding up.
    double longest = std::max(held, 0.0) + std::max(p.release, kMinRelease);
    for (const PatchLayer& layer : p.layers) {
        longest = std::max(longest, NoteDuration(patches, layer.patch, held));
    }
    return longest;
}

std::vector<double> RenderNote(const std::vector<Patch>& patches, int patch, const VoiceNote& note,
                               double rate) {
    std::vector<double> out;
    RenderWithLayers(patches, patch, note, 0.0, 1.0, rate, 0, &out);
    return out;
}
