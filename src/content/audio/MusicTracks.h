#pragma once

#include "content/audio/SynthBuffer.h"

namespace gx::content {

// The soundtrack, written as short procedural arrangements: drums, bass, chords and a lead over
// eight or sixteen bars. Each track has its own key, tempo and instruments.
class MusicTracks {
public:
    static SynthBuffer MenuTheme(int sampleRate);    // C major, 96 BPM, calm; loops
    static SynthBuffer Pursuit(int sampleRate);      // A minor, 128 BPM, driving four-on-the-floor
    static SynthBuffer NightPatrol(int sampleRate);  // D minor, 100 BPM, pads and arpeggios
    static SynthBuffer Downtown(int sampleRate);     // E minor, 112 BPM, syncopated funk
};

}  // namespace gx::content
