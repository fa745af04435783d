/*
 * Draws notes into one mono float buffer by adding, so overlapping notes mix. Each drawing call
 * turns its start and length into sample indices, then for each sample advances a phase counted in
 * cycles, reads a wave table or the noise generator, and scales the result by an envelope. Echo,
 * Normalize and FadeEdges then rework the whole buffer, so they belong after the drawing. The
 * noise state runs on from call to call, so reordering calls that use noise changes the sound. The
 * circular flag must be set before drawing, since it decides where samples past the end go.
 */
#include "content/audio/SynthBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gx::content {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// One cycle of each periodic wave, sampled once: table lookups keep a 20-second track well under
// 100 ms to make.
struct WaveTables {
    // The extra last entry repeats the first, so Lookup can read the entry after index 4095
    // without a wrap test.
    std::array<std::array<float, kTableSize + 1>, 4> table;
    WaveTables() {
        for (int i = 0; i <= kTableSize; ++i) {
            double p = static_cast<double>(i % kTableSize) / kTableSize;
            double sine = std::sin(kTwoPi * p);
            table[0][i] = static_cast<float>(sine);
            // Softened edges keep the harsh aliasing of ideal square and saw waves down.
            table[1][i] = static_cast<float>(std::tanh(4.0 * sine) * 0.8);
            table[2][i] = static_cast<float>((2.0 * p - 1.0) * 0.7 + 0.3 * sine);
            table[3][i] = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        }
    }
};

const WaveTables& Tables() {
    static const WaveTables tables;
    return tables;
}

// A table sample at a phase already wrapped into [0, 1).
inline float Lookup(const float* table, double phase) {
    // The phase must be below 1: 0.25 lands on entry 1024, but 1.0 would make i 4096 and read past
    // the table.
    double p = phase * kTableSize;
    int i = static_cast<int>(p);
    float f = static_cast<float>(p - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Folds only phases of 1 or more, so the frequencies added to a phase must not be negative.
inline void Wrap(double& phase) {
    if (phase >= 1) phase -= std::floor(phase);
}

// An envelope's level at any time of one note, with its divisions done once per note.
struct EnvelopeLevel {
    float attack, decay, sustain, length, invAttack, invDecay, invRelease, endLevel;
    EnvelopeLevel(const Envelope& e, float noteLength)
        : attack(e.attack),
          decay(e.decay),
          sustain(e.sustain),
          length(noteLength),
          invAttack(1.f / std::max(e.attack, 1e-5f)),
          invDecay(1.f / std::max(e.decay, 1e-5f)),
          invRelease(1.f / std::max(e.release, 1e-5f)),
          endLevel(0) {
        // Set in the body because Held needs the other fields first. This is the level just before
        // the note ends, which may be mid-decay: with attack 0.001, decay 0.2, sustain 0.1 and
        // length 0.1 it is about 0.55, not 0.1.
        endLevel = Held(std::max(0.f, noteLength - 1e-5f));
    }
    float Held(float t) const {
        // A zero attack skips this branch and a zero decay goes straight to sustain, so {0, 0, 1,
        // 0} holds level 1 from the first sample.
        if (t < attack) return t * invAttack;
        float d = t - attack;
        return d < decay ? 1.f - (1.f - sustain) * d * invDecay : sustain;
    }
    // Released from the level the note had reached when it ended.
    float At(float t) const {
        if (t < 0) return 0;
        if (t < length) return Held(t);
        float r = (t - length) * invRelease;
        return r >= 1 ? 0 : endLevel * (1 - r);
    }
};

// The table of a periodic wave; null for noise.
const float* TableFor(Wave wave) {
    switch (wave) {
        case Wave::Sine:
            return Tables().table[0].data();
        case Wave::Square:
            return Tables().table[1].data();
        case Wave::Saw:
            return Tables().table[2].data();
        case Wave::Triangle:
            return Tables().table[3].data();
        case Wave::Noise:
            // Null tells Tone and Warble to draw from NextNoise, and then the frequency has no
            // effect.
            return nullptr;
    }
    return nullptr;
}

// The one-pole low-pass coefficient for a cut-off.
float PoleFor(float cutoff, int rate) {
    return 1.f - std::exp(static_cast<float>(-kTwoPi) * cutoff / static_cast<float>(rate));
}

}  // namespace

// There is at least one sample even for a zero length, so the modulo in the circular case never
// divides by zero. A zero seed becomes 1 because xorshift would stay at zero for good.
SynthBuffer::SynthBuffer(int sampleRate, float seconds, uint32_t seed)
    : rate_(sampleRate),
      samples_(static_cast<size_t>(std::max(1.f, seconds * static_cast<float>(sampleRate))), 0.f),
      noise_(seed ? seed : 1) {}

float SynthBuffer::NoteFrequency(float midiNote) { return 440.f * std::exp2((midiNote - 69.f) / 12.f); }

float SynthBuffer::NextNoise() {
    // xorshift32: cheap and repeatable.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.f - 1.f;
}

void SynthBuffer::Tone(float start, float length, float freq, float amplitude, Wave wave,
                       const Envelope& envelope, float endFreq) {
    auto first = static_cast<int64_t>(start * static_cast<float>(rate_));
    auto count = static_cast<int64_t>((length + envelope.release) * static_cast<float>(rate_));
    const float* table = TableFor(wave);
    const EnvelopeLevel level(envelope, length);
    const double rate = rate_;
    const double invRate = 1.0 / rate;
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        int64_t at = first + i;
        // With a negative start the envelope time still counts from the note's start, so drawing
        // begins partway through it.
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(samples_.size())) {
            if (!circular_) break;
            at %= static_cast<int64_t>(samples_.size());  // a loop's tails ring on into its start
        }
        float t = static_cast<float>(i * invRate);
        // The glide is a straight line that ends at `length` and stays at endFreq through the
        // release: 2200 to 1400 Hz over 0.012 s is at 1800 Hz after 0.006 s.
        float f = endFreq > 0 ? freq + (endFreq - freq) * std::min(1.f, t / std::max(length, 1e-5f)) : freq;
        // Summing small steps, rather than multiplying frequency by time, keeps the wave unbroken
        // while the frequency changes.
        phase += f / rate;
        Wrap(phase);
        float wave = table ? Lookup(table, phase) : NextNoise();
        samples_[at] += amplitude * level.At(t) * wave;
    }
}

void SynthBuffer::Warble(float start, float length, float freq, float depth, float rate, float amplitude,
                         Wave wave, const Envelope& envelope) {
    auto first = static_cast<int64_t>(start * static_cast<float>(rate_));
    auto count = static_cast<int64_t>((length + envelope.release) * static_cast<float>(rate_));
    const float* table = TableFor(wave);
    const float* sine = TableFor(Wave::Sine);
    const EnvelopeLevel level(envelope, length);
    double phase = 0, swing = 0;
    for (int64_t i = 0; i < count; ++i) {
        int64_t at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(samples_.size())) {
            if (!circular_) break;
            at %= static_cast<int64_t>(samples_.size());  // a loop's tails ring on into its start
        }
        double t = static_cast<double>(i) / rate_;
        // A second phase runs at `rate` cycles a second and bends the first one's frequency, so
        // 950 Hz with depth 350 moves between 600 and 1300 Hz. Keep depth at or below freq so the
        // phase never runs backwards.
        swing += static_cast<double>(rate) / rate_;
        Wrap(swing);
        double f = freq + depth * Lookup(sine, swing);
        phase += f / rate_;
        Wrap(phase);
        float w = table ? Lookup(table, phase) : NextNoise();
        samples_[at] += amplitude * level.At(static_cast<float>(t)) * w;
    }
}

void SynthBuffer::Noise(float start, float length, float amplitude, float cutoff, float endCutoff,
                        const Envelope& envelope) {
    auto first = static_cast<int64_t>(start * static_cast<float>(rate_));
    auto count = static_cast<int64_t>((length + envelope.release) * static_cast<float>(rate_));
    float state = 0;
    float k = PoleFor(cutoff, rate_);
    const EnvelopeLevel level(envelope, length);
    for (int64_t i = 0; i < count; ++i) {
        int64_t at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(samples_.size())) {
            if (!circular_) break;
            at %= static_cast<int64_t>(samples_.size());  // a loop's tails ring on into its start
        }
        float t = static_cast<float>(i) / static_cast<float>(rate_);
        // The exponential in PoleFor is costly, so the cut-off moves only every 32 samples, about
        // 0.7 ms at 44100 Hz.
        if (i % 32 == 0)
            k = PoleFor(cutoff + (endCutoff - cutoff) * std::min(1.f, t / std::max(length, 1e-5f)), rate_);
        state += k * (NextNoise() - state);
        samples_[at] += amplitude * level.At(t) * state;
    }
}

void SynthBuffer::Drum(float start, float freq, float endFreq, float decay, float amplitude, float noiseMix,
                       float noiseCutoff) {
    auto first = static_cast<int64_t>(start * static_cast<float>(rate_));
    // Six decay times bring the level down to about 0.0025, low enough to stop.
    auto count = static_cast<int64_t>(decay * 6 * static_cast<float>(rate_));
    double phase = 0;
    float state = 0;
    const float k = PoleFor(noiseCutoff, rate_);
    // Both decays are exponential: step them by a constant factor per sample.
    const float envStep = std::exp(-1.f / (decay * static_cast<float>(rate_)));
    // The pitch falls in about a third of the time the level does. For 90 to 40 Hz with decay
    // 0.12, after 0.042 s the pitch is near 58 Hz while the level is still 0.70.
    const float sweepStep = std::exp(-1.f / (decay * 0.35f * static_cast<float>(rate_)));
    float env = 1, sweep = 1;
    const float* sine = TableFor(Wave::Sine);
    // The decay steps sit in the loop header so that a sample skipped before the buffer still
    // advances them.
    for (int64_t i = 0; i < count; ++i, env *= envStep, sweep *= sweepStep) {
        int64_t at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(samples_.size())) {
            if (!circular_) break;
            at %= static_cast<int64_t>(samples_.size());  // a loop's tails ring on into its start
        }
        float f = endFreq + (freq - endFreq) * sweep;
        phase += f / rate_;
        Wrap(phase);
        float body = Lookup(sine, phase);
        float n = NextNoise();
        state += k * (n - state);
        // Above the cut-off the noise is the crack of a snare or a hat; below it, mostly thump.
        float crack = noiseCutoff > 4000 ? n - state : state;
        samples_[at] += amplitude * env * ((1 - noiseMix) * body + noiseMix * crack);
    }
}

void SynthBuffer::Echo(float delaySeconds, float feedback, float wet) {
    auto delay = static_cast<size_t>(delaySeconds * static_cast<float>(rate_));
    if (delay == 0 || delay >= samples_.size()) return;
    const size_t n = samples_.size();
    std::vector<float> line(n, 0.f);
    // A loop's echoes come round twice so its start hears its end.
    int passes = circular_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            if (!circular_ && i < delay) continue;
            size_t from = (i + n - delay) % n;
            // The line holds echoes alone and reads the dry samples, which stay untouched until
            // the mix below. With feedback 0.3 and wet 0.3 the repeats come at 0.3, 0.09 and 0.027
            // of the sound.
            line[i] = samples_[from] + line[from] * feedback;
        }
    for (size_t i = 0; i < n; ++i) samples_[i] += wet * line[i];
}

void SynthBuffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const float knee = std::tanh(1.1f);
    // The loudest sample lands on the peak and quieter ones are lifted: one at half the loudest
    // ends at about 0.63 of the peak.
    for (float& s : samples_) s = peak * std::tanh(1.1f * s / loudest) / knee;
}

void SynthBuffer::FadeEdges(float seconds) {
    // At most half the buffer each way, so the two ramps never overlap; 0.003 s at 44100 Hz is 132
    // samples.
    auto n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * static_cast<float>(rate_)));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

}  // namespace gx::content
