/*
 * Composes four eight-bar tracks in code and returns each as a filled SynthBuffer. A track sizes
 * its buffer from its bars and tempo, then places drums, bass, chords and melody through a Band,
 * which turns beats and note numbers into seconds and frequencies. Echo and normalising come last,
 * once all the notes are in. Positions are counted in beats from the start of the track, four to a
 * bar, so the parts fill beats 0 to 32.
 */
#include "content/audio/MusicTracks.h"

#include <array>
#include <vector>

namespace gx::content {
namespace {

// Beats to seconds at one tempo, and the instruments the tracks share.
struct Band {
    // A reference: the instruments write straight into the track's own buffer, which must outlive
    // the Band.
    SynthBuffer& b;
    float bpm;

    // Serves for positions and for lengths alike, as the tempo never changes within a track. At 96
    // BPM beat 4 falls at 2.5 s.
    float At(float beat) const { return beat * 60.f / bpm; }
    float Note(float midi) const { return SynthBuffer::NoteFrequency(midi); }

    void Kick(float beat, float amp = 0.9f) { b.Drum(At(beat), 150, 45, 0.09f, amp, 0.05f, 800); }
    void Snare(float beat, float amp = 0.45f) { b.Drum(At(beat), 220, 160, 0.07f, amp, 0.75f, 6000); }
    void Hat(float beat, float amp = 0.12f) { b.Drum(At(beat), 8000, 8000, 0.012f, amp, 1.f, 9000); }
    void Bass(float beat, float beats, float midi, Wave wave, float amp = 0.35f) {
        // The tone is given nine tenths of its written length, which sets it apart from the next
        // note: two beats at 96 BPM are 1.25 s, of which 1.125 s are used.
        b.Tone(At(beat), At(beats) * 0.9f, Note(midi), amp, wave, {0.004f, 0.08f, 0.6f, 0.04f});
    }
    void Pad(float beat, float beats, const std::vector<float>& chord, float amp = 0.08f) {
        // A three-note chord adds six tones, each at the full amp, so a pad gets louder with more
        // notes in the chord and needs a far lower amp than the bass.
        for (float midi : chord) {
            // Two slightly detuned voices per note make the pad wide and soft.
            b.Tone(At(beat), At(beats), Note(midi) * 1.003f, amp, Wave::Saw, {0.4f, 0.3f, 0.8f, 0.5f});
            b.Tone(At(beat), At(beats), Note(midi) * 0.997f, amp, Wave::Triangle, {0.4f, 0.3f, 0.8f, 0.5f});
        }
    }
    void Lead(float beat, float beats, float midi, Wave wave, float amp = 0.2f) {
        b.Tone(At(beat), At(beats) * 0.92f, Note(midi), amp, wave, {0.01f, 0.1f, 0.7f, 0.12f});
    }
    void Pluck(float beat, float midi, Wave wave, float amp = 0.16f) {
        // The length is fixed at a fifth of a beat, 0.125 s at 96 BPM, so plucks on a
        // sixteenth-note grid (0.25 beat) still start apart.
        b.Tone(At(beat), At(0.2f), Note(midi), amp, wave, {0.002f, 0.12f, 0.15f, 0.1f});
    }
};

using Chord = std::vector<float>;

}  // namespace

SynthBuffer MusicTracks::MenuTheme(int sampleRate) {
    const float bpm = 96;
    const int bars = 8;
    // 8 bars of 4 beats at 96 BPM make 20 s. Changing the bar count alone only changes this
    // length, because the chord loop and the tune below are written for 32 beats.
    SynthBuffer b(sampleRate, bars * 4 * 60.f / bpm, 11);
    b.SetCircular(true);
    Band band{b, bpm};
    // Chords and roots are matched by index: C, G, A minor, F. Each chord needs three notes, since
    // the arpeggio indexes them directly.
    const std::array<Chord, 4> chords = {Chord{60, 64, 67}, Chord{55, 59, 62}, Chord{57, 60, 64},
                                         Chord{53, 57, 60}};
    const std::array<float, 4> roots = {36, 43, 45, 41};
    // A tune over the chords, two bars per chord: (beat, length, note).
    const std::vector<std::array<float, 3>> tune = {
        {0, 1.5f, 76},     {1.5f, 0.5f, 74}, {2, 1, 72},  {3, 1, 74},  {4, 3, 76},  {7, 1, 79},
        {8, 1.5f, 74},     {9.5f, 0.5f, 72}, {10, 1, 71}, {11, 1, 72}, {12, 4, 74}, {16, 1.5f, 72},
        {17.5f, 0.5f, 74}, {18, 1, 76},      {19, 1, 79}, {20, 3, 81}, {23, 1, 79}, {24, 1.5f, 77},
        {25.5f, 0.5f, 76}, {26, 1, 74},      {27, 1, 72}, {28, 4, 72}};
    for (int chord = 0; chord < 4; ++chord) {
        float start = chord * 8.f;
        band.Pad(start, 8, chords[chord]);
        // Four bass notes per chord, each written two beats long, so they follow one another
        // through both bars.
        for (int beat = 0; beat < 8; beat += 2)
            band.Bass(start + beat, 2, roots[chord], Wave::Triangle, 0.3f);
        // Gentle eighth-note arpeggio an octave up.
        for (int step = 0; step < 16; ++step) {
            const Chord& c = chords[chord];
            // Steps through the chord as 0, 1, 2, 1, so the C chord gives 72, 76, 79, 76. The last
            // step of each four is picked out because index 3 would run past the chord.
            float midi = c[(step % 4 == 3) ? 1 : step % 4 % 3] + 12;
            band.Pluck(start + step * 0.5f, midi, Wave::Triangle, 0.09f);
        }
        band.Kick(start, 0.5f);
        band.Kick(start + 4, 0.5f);
    }
    for (const auto& [beat, length, note] : tune) band.Lead(beat, length, note, Wave::Sine, 0.18f);
    // The delay is three sixteenths of a beat grid, 0.75 beat or about 0.47 s here, so the repeats
    // stay in time. Normalising follows the echo so that the level takes the added sound into
    // account.
    b.Echo(band.At(0.75f), 0.35f, 0.3f);
    b.Normalize(0.7f);
    return b;
}

SynthBuffer MusicTracks::Pursuit(int sampleRate) {
    const float bpm = 128;
    const int bars = 8;
    SynthBuffer b(sampleRate, bars * 4 * 60.f / bpm, 23);
    Band band{b, bpm};
    const std::array<float, 4> roots = {45, 45, 41, 43};  // Am Am F G, two bars each
    const std::array<Chord, 4> chords = {Chord{57, 60, 64}, Chord{57, 60, 64}, Chord{53, 57, 60},
                                         Chord{55, 59, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        float start = bar * 4.f;
        // Two bars share a chord: bars 0 and 1 use entry 0, bars 6 and 7 use entry 3. More than
        // eight bars would index past both arrays.
        int part = bar / 2;
        for (int beat = 0; beat < 4; ++beat) band.Kick(start + beat);
        band.Snare(start + 1);
        band.Snare(start + 3);
        // Even sixteenths, which include the beats and the half-beats, are twice as loud as the
        // ones between them.
        for (int s = 0; s < 16; ++s) band.Hat(start + s * 0.25f, s % 2 ? 0.06f : 0.12f);
        // Octave-jumping eighth-note bass.
        for (int e = 0; e < 8; ++e)
            band.Bass(start + e * 0.5f, 0.5f, roots[part] + (e % 2 ? 12.f : 0.f), Wave::Saw, 0.3f);
        // The pad lasts eight beats, so it starts only on the first bar of each pair; starting it
        // in every bar would double it up.
        if (bar % 2 == 0) band.Pad(start, 8, chords[part], 0.05f);
    }
    // The riff: sixteenths and eighths, answered an octave up in the second half.
    const std::vector<std::array<float, 3>> riff = {{0, 0.5f, 69},     {0.5f, 0.5f, 72},   {1, 0.5f, 76},
                                                    {1.5f, 0.25f, 74}, {1.75f, 0.25f, 72}, {2, 1, 69},
                                                    {3, 0.5f, 67},     {3.5f, 0.5f, 69}};
    for (int phrase = 0; phrase < 4; ++phrase) {
        float start = phrase * 8.f;
        // Moves the riff with the bass roots, which drop from 45 to 41 and then 43. With the
        // octave added, the opening 69 becomes 77 in the third phrase and 79 in the fourth.
        float shift = phrase == 2 ? -4.f : phrase == 3 ? -2.f : 0.f;
        for (const auto& [beat, length, note] : riff)
            band.Lead(start + beat, length, note + shift + (phrase >= 2 ? 12.f : 0.f), Wave::Square, 0.12f);
    }
    b.Echo(band.At(0.5f), 0.25f, 0.2f);
    b.Normalize(0.75f);
    return b;
}

SynthBuffer MusicTracks::NightPatrol(int sampleRate) {
    const float bpm = 100;
    const int bars = 8;
    SynthBuffer b(sampleRate, bars * 4 * 60.f / bpm, 37);
    Band band{b, bpm};
    const std::array<Chord, 4> chords = {Chord{62, 65, 69}, Chord{58, 62, 65}, Chord{60, 64, 67},
                                         Chord{57, 60, 64}};
    // Each root lies two octaves below the first note of the chord with the same index, for
    // example 38 under 62.
    const std::array<float, 4> roots = {38, 34, 36, 33};  // Dm Bb C Am
    for (int part = 0; part < 4; ++part) {
        float start = part * 8.f;
        band.Pad(start, 8, chords[part], 0.07f);
        // Pulsing eighth-note bass and a sixteenth-note arpeggio two octaves up.
        for (int e = 0; e < 16; ++e) band.Bass(start + e * 0.5f, 0.45f, roots[part], Wave::Triangle, 0.32f);
        for (int s = 0; s < 32; ++s) {
            const Chord& c = chords[part];
            // Plays the three chord notes, then the same three an octave higher: 74, 77, 81, 86,
            // 89, 93 over the first chord. Six steps do not divide 32, so the figure breaks off
            // after two steps and starts afresh with the next chord.
            band.Pluck(start + s * 0.25f, c[s % 3] + 12 + (s % 6 >= 3 ? 12.f : 0.f), Wave::Saw, 0.06f);
        }
        for (int bar = 0; bar < 2; ++bar) {
            float at = start + bar * 4.f;
            band.Kick(at, 0.8f);
            band.Kick(at + 2.5f, 0.6f);
            band.Snare(at + 1, 0.4f);
            band.Snare(at + 3, 0.4f);
            for (int e = 0; e < 8; ++e) band.Hat(at + e * 0.5f, 0.08f);
        }
    }
    // Entries are (beat, length, note), with beats counted over the whole track. The last one
    // starts at 28 and lasts 4, ending exactly at beat 32.
    const std::vector<std::array<float, 3>> melody = {{0, 3, 74},  {3, 1, 72},  {4, 4, 69},  {8, 3, 70},
                                                      {11, 1, 69}, {12, 4, 65}, {16, 2, 67}, {18, 2, 69},
                                                      {20, 4, 72}, {24, 3, 69}, {27, 1, 67}, {28, 4, 64}};
    for (const auto& [beat, length, note] : melody) band.Lead(beat, length, note, Wave::Triangle, 0.2f);
    b.Echo(band.At(0.75f), 0.45f, 0.35f);
    b.Normalize(0.72f);
    return b;
}

SynthBuffer MusicTracks::Downtown(int sampleRate) {
    const float bpm = 112;
    const int bars = 8;
    SynthBuffer b(sampleRate, bars * 4 * 60.f / bpm, 51);
    Band band{b, bpm};
    // A syncopated one-bar bass line in E minor: (beat, length, note).
    const std::vector<std::array<float, 3>> bass = {{0, 0.5f, 40},   {0.75f, 0.25f, 40}, {1.5f, 0.5f, 43},
                                                    {2, 0.25f, 45},  {2.5f, 0.5f, 47},   {3.25f, 0.25f, 45},
                                                    {3.5f, 0.5f, 43}};
    for (int bar = 0; bar < bars; ++bar) {
        float start = bar * 4.f;
        // Five semitones, applied in bars 3 and 7 counting from 0, to the bass and the stabs alike
        // so that they stay in harmony: the opening bass note 40 becomes 45.
        float lift = bar % 4 == 3 ? 5.f : 0.f;  // every fourth bar moves up to the fourth
        for (const auto& [beat, length, note] : bass)
            band.Bass(start + beat, length, note + lift, Wave::Saw, 0.34f);
        band.Kick(start, 0.85f);
        band.Kick(start + 1.75f, 0.6f);
        band.Kick(start + 2.5f, 0.7f);
        band.Snare(start + 1, 0.5f);
        band.Snare(start + 3, 0.5f);
        band.Snare(start + 3.75f, 0.15f);  // ghost note
        // The accent falls on the third sixteenth of each beat, halfway between beats, at 0.5,
        // 1.5, 2.5 and 3.5.
        for (int s = 0; s < 16; ++s) band.Hat(start + s * 0.25f, s % 4 == 2 ? 0.14f : 0.05f);
        // Clavinet-like stabs on the off-beats.
        for (float off : {0.5f, 1.5f, 2.75f, 3.5f})
            for (float n : {64.f, 67.f, 71.f}) band.Pluck(start + off, n + lift, Wave::Square, 0.05f);
    }
    // The horns enter in every second bar, starting with the second. Their notes are final
    // pitches: the lift is not added to them, so a change to it means rewriting the phrases at
    // beats 12 and 28.
    const std::vector<std::array<float, 3>> horns = {
        {4, 0.5f, 76},     {4.5f, 0.5f, 79},  {5, 1, 81},  {6.5f, 1.5f, 79}, {12, 0.5f, 83},
        {12.5f, 0.5f, 81}, {13, 1, 79},       {14, 2, 76}, {20, 0.5f, 76},   {20.5f, 0.5f, 79},
        {21, 1, 81},       {22.5f, 1.5f, 84}, {28, 1, 83}, {29, 1, 81},      {30, 2, 79}};
    for (const auto& [beat, length, note] : horns) band.Lead(beat, length, note, Wave::Saw, 0.14f);
    b.Echo(band.At(0.25f), 0.15f, 0.15f);
    b.Normalize(0.75f);
    return b;
}

}  // namespace gx::content
