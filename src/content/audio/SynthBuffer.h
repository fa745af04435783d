#pragma once

#include <cstdint>
#include <vector>

namespace gx::content {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay, sustain level, release, in seconds (sustain is a level 0..1).
struct Envelope {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

// A mono sample buffer that sounds are drawn into, note by note. Everything is deterministic: the
// noise comes from a seeded generator, so a clip is the same on every run.
class SynthBuffer {
public:
    SynthBuffer(int sampleRate, float seconds, uint32_t seed = 1);

    int sampleRate() const { return rate_; }
    float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
    std::vector<float>& samples() { return samples_; }
    // A looping clip: whatever rings past the end is added to the start, so the loop has no seam.
    void SetCircular(bool circular) { circular_ = circular; }

    // A note from `start` lasting `length` seconds (its release rings on after), gliding from `freq`
    // to `endFreq` (0 = no glide).
    void Tone(float start, float length, float freq, float amplitude, Wave wave, const Envelope& envelope,
              float endFreq = 0);
    // A tone whose pitch swings around `freq` by `depth` Hz, `rate` times a second (sirens, vibrato).
    void Warble(float start, float length, float freq, float depth, float rate, float amplitude, Wave wave,
                const Envelope& envelope);
    // Noise through a one-pole low-pass whose cut-off glides from `cutoff` to `endCutoff` Hz.
    void Noise(float start, float length, float amplitude, float cutoff, float endCutoff,
               const Envelope& envelope);
    // A drum: a pitch-dropping thump (kick, tom) or a noise crack (snare, hat) when `noiseMix` > 0.
    void Drum(float start, float freq, float endFreq, float decay, float amplitude, float noiseMix,
              float noiseCutoff);

    // Simple feedback echo over the whole buffer.
    void Echo(float delaySeconds, float feedback, float wet);
    // Scales the buffer so its loudest sample is `peak`, and softly limits anything above.
    void Normalize(float peak);
    // Fades the first and last `seconds` so one-shot clips start and stop without a click.
    void FadeEdges(float seconds);

    // Frequency of a MIDI note number (69 = A4 = 440 Hz).
    static float NoteFrequency(float midiNote);

private:
    float NextNoise();

    int rate_;
    std::vector<float> samples_;
    uint32_t noise_;
    bool circular_ = false;
};

}  // namespace gx::content
