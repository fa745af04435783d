#include "content/audio/SynthesizedClips.h"

#include <functional>
#include <map>

#include "content/audio/MusicTracks.h"
#include "content/audio/SoundEffectIds.h"
#include "content/audio/SynthBuffer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::content {
namespace {

constexpr int kRate = SynthesizedClips::kSampleRate;

float Note(float midi) { return SynthBuffer::NoteFrequency(midi); }

// Finishes a one-shot effect: no click at either end, a common loudness.
SynthBuffer& OneShot(SynthBuffer& b, float peak = 0.7f) {
    // The fade comes second because it only lowers samples, so the peak just set still holds as a
    // ceiling.
    b.Normalize(peak);
    b.FadeEdges(0.003f);
    return b;
}

SynthBuffer Click() {
    SynthBuffer b(kRate, 0.06f, 3);
    // The decay reaches the zero sustain at 0.011 s, before the note ends at 0.012 s, so the
    // release is silent.
    b.Tone(0, 0.012f, 2200, 0.6f, Wave::Sine, {0.001f, 0.01f, 0, 0.03f}, 1400);
    b.Noise(0, 0.004f, 0.3f, 6000, 3000, {0.0005f, 0.003f, 0, 0.002f});
    return OneShot(b, 0.55f);
}

SynthBuffer WheelSelect() {
    SynthBuffer b(kRate, 0.5f, 5);
    b.Drum(0, 300, 120, 0.04f, 0.5f, 0.3f, 2000);  // the wheel set clunks into place
    b.Tone(0.02f, 0.08f, Note(76), 0.45f, Wave::Triangle, {0.002f, 0.06f, 0.3f, 0.12f});
    b.Tone(0.11f, 0.14f, Note(83), 0.45f, Wave::Triangle, {0.002f, 0.06f, 0.3f, 0.15f});
    return OneShot(b, 0.6f);
}

SynthBuffer PartSelect() {
    SynthBuffer b(kRate, 1.2f, 7);
    b.Drum(0, 180, 90, 0.08f, 0.8f, 0.4f, 2500);
    b.Drum(0.09f, 260, 120, 0.05f, 0.4f, 0.4f, 3000);
    b.Tone(0.05f, 0.4f, Note(88), 0.25f, Wave::Sine, {0.01f, 0.3f, 0.2f, 0.5f});
    b.Tone(0.05f, 0.4f, Note(95), 0.12f, Wave::Sine, {0.01f, 0.3f, 0.2f, 0.5f});
    return OneShot(b);
}

SynthBuffer Neon() {
    SynthBuffer b(kRate, 0.9f, 9);
    b.Tone(0, 0.6f, 110, 0.35f, Wave::Saw, {0.05f, 0.1f, 0.8f, 0.2f}, 220);
    b.Tone(0, 0.6f, 880, 0.2f, Wave::Sine, {0.2f, 0.1f, 0.7f, 0.2f}, 1320);
    b.Warble(0.1f, 0.5f, 1760, 30, 18, 0.06f, Wave::Sine, {0.1f, 0.1f, 0.8f, 0.2f});
    return OneShot(b, 0.6f);
}

SynthBuffer Slide() {
    SynthBuffer b(kRate, 0.4f, 13);
    // The opening filter makes the whoosh: a cut-off rising from 400 to 5000 Hz lets through more
    // and more of the noise.
    b.Noise(0, 0.3f, 0.8f, 400, 5000, {0.08f, 0.1f, 0.6f, 0.1f});
    return OneShot(b, 0.5f);
}

SynthBuffer UpgradeEngine() {
    SynthBuffer b(kRate, 1.2f, 15);
    b.Tone(0, 0.9f, 70, 0.5f, Wave::Saw, {0.05f, 0.2f, 0.8f, 0.25f}, 190);
    // Start and end are twice those of the saw, so this voice stays an octave above it all the
    // way: at 0.45 s they are at 130 and 260 Hz.
    b.Tone(0, 0.9f, 140, 0.25f, Wave::Square, {0.05f, 0.2f, 0.8f, 0.25f}, 380);
    b.Noise(0, 0.9f, 0.15f, 800, 1500, {0.05f, 0.2f, 0.8f, 0.25f});
    return OneShot(b, 0.8f);
}

SynthBuffer UpgradeHandling() {
    SynthBuffer b(kRate, 0.8f, 17);
    // Eight hits from 0 to 0.42 s, done before the chime at 0.5 s. A cut-off above 4000 makes Drum
    // keep the noise above it, which gives dry clicks.
    for (int i = 0; i < 8; ++i) b.Drum(i * 0.06f, 900, 500, 0.012f, 0.6f, 0.7f, 5000);  // a ratchet
    b.Tone(0.5f, 0.15f, Note(84), 0.4f, Wave::Triangle, {0.002f, 0.08f, 0.4f, 0.12f});
    return OneShot(b);
}

SynthBuffer UpgradeBrake() {
    SynthBuffer b(kRate, 0.9f, 19);
    b.Noise(0, 0.5f, 0.6f, 6000, 3000, {0.01f, 0.2f, 0.5f, 0.2f});  // air hiss
    b.Drum(0.05f, 140, 70, 0.07f, 0.9f, 0.3f, 2000);
    return OneShot(b);
}

SynthBuffer Purchase() {
    SynthBuffer b(kRate, 1.0f, 21);
    b.Drum(0, 2500, 1800, 0.02f, 0.5f, 0.8f, 7000);
    b.Tone(0.05f, 0.1f, Note(83), 0.45f, Wave::Sine, {0.002f, 0.15f, 0.3f, 0.4f});
    b.Tone(0.13f, 0.45f, Note(88), 0.5f, Wave::Sine, {0.002f, 0.2f, 0.4f, 0.4f});
    // 2.76 is not a whole multiple, so the ear hears a metallic ring instead of a brighter version
    // of the same note.
    b.Tone(0.13f, 0.45f, Note(88) * 2.76f, 0.12f, Wave::Sine, {0.002f, 0.1f, 0.2f, 0.3f});  // bell partial
    return OneShot(b, 0.75f);
}

SynthBuffer Checkpoint() {
    SynthBuffer b(kRate, 0.7f, 23);
    const float notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        b.Tone(i * 0.06f, i == 3 ? 0.18f : 0.06f, Note(notes[i]), 0.3f, Wave::Square,
               {0.002f, 0.05f, 0.5f, 0.15f});
    // Before OneShot, because the added repeats can raise the peak that Normalize measures.
    b.Echo(0.09f, 0.3f, 0.3f);
    return OneShot(b, 0.7f);
}

SynthBuffer MissionPassed() {
    SynthBuffer b(kRate, 2.4f, 25);
    const float notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        b.Tone(i * 0.15f, 0.13f, Note(notes[i]), 0.3f, Wave::Saw, {0.01f, 0.05f, 0.7f, 0.08f});
        b.Tone(i * 0.15f, 0.13f, Note(notes[i]), 0.2f, Wave::Triangle, {0.01f, 0.05f, 0.7f, 0.08f});
    }
    b.Tone(0.45f, 0.9f, Note(84), 0.3f, Wave::Saw, {0.02f, 0.2f, 0.7f, 0.6f});
    b.Warble(0.45f, 0.9f, Note(84), 4, 5.5f, 0.2f, Wave::Triangle, {0.02f, 0.2f, 0.7f, 0.6f});
    for (float n : {60.f, 64.f, 67.f})
        b.Tone(0.45f, 1.0f, Note(n), 0.12f, Wave::Saw, {0.05f, 0.3f, 0.6f, 0.6f});
    b.Drum(0.45f, 120, 50, 0.12f, 0.8f, 0.2f, 1200);
    b.Drum(0.45f, 220, 160, 0.1f, 0.3f, 0.8f, 7000);
    b.Echo(0.12f, 0.3f, 0.25f);
    return OneShot(b, 0.8f);
}

SynthBuffer MissionFailed() {
    SynthBuffer b(kRate, 2.0f, 27);
    b.Tone(0, 0.22f, Note(67), 0.35f, Wave::Square, {0.01f, 0.1f, 0.6f, 0.08f});
    b.Tone(0.25f, 0.22f, Note(63), 0.35f, Wave::Square, {0.01f, 0.1f, 0.6f, 0.08f});
    b.Tone(0.5f, 0.9f, Note(60), 0.35f, Wave::Square, {0.01f, 0.2f, 0.6f, 0.4f}, Note(58));  // sagging
    b.Drum(0.5f, 90, 40, 0.2f, 0.7f, 0.1f, 800);
    return OneShot(b, 0.75f);
}

SynthBuffer PaintSpray() {
    SynthBuffer b(kRate, 2.6f, 29);
    for (int i = 0; i < 6; ++i) b.Drum(i * 0.11f, 1800, 1200, 0.015f, 0.35f, 0.6f, 5000);  // shaking the can
    // Ends at 0.8 + 1.6 + 0.2 = 2.6 s, the full length of the buffer; a longer spray would be cut
    // short.
    b.Noise(0.8f, 1.6f, 0.7f, 7000, 6000, {0.05f, 0.2f, 0.8f, 0.2f});
    return OneShot(b, 0.6f);
}

SynthBuffer NotEnoughCoins() {
    SynthBuffer b(kRate, 0.5f, 31);
    for (float at : {0.f, 0.2f}) {
        // Two voices 6 Hz apart beat against each other, which makes the buzz rough.
        b.Tone(at, 0.12f, 180, 0.4f, Wave::Square, {0.003f, 0.02f, 0.9f, 0.03f});
        b.Tone(at, 0.12f, 186, 0.3f, Wave::Saw, {0.003f, 0.02f, 0.9f, 0.03f});
    }
    return OneShot(b, 0.65f);
}

SynthBuffer Handbrake() {
    SynthBuffer b(kRate, 0.45f, 33);
    float at = 0;
    for (int i = 0; i < 10; ++i) {
        b.Drum(at, 1400, 900, 0.008f, 0.5f, 0.8f, 6000);
        // The gap shrinks from 0.035 to 0.017 s over the ten clicks, so the final clunk lands at
        // 0.26 s. It stays positive only up to i = 17, so many more clicks would need a smaller
        // step.
        at += 0.035f - i * 0.002f;  // the ratchet speeds up as the lever comes up
    }
    b.Drum(at, 200, 90, 0.05f, 0.7f, 0.3f, 2000);
    return OneShot(b);
}

// Loops: every tone holds whole cycles over the loop's length, so the end meets the start.
SynthBuffer Horn() {
    // One second long, so any whole number of hertz fits in whole cycles and the wave joins up
    // with itself.
    SynthBuffer b(kRate, 1.0f, 35);
    b.SetCircular(true);
    // No attack and no release: the level is 1 from the first sample to the last, so the seam has
    // no dip.
    const Envelope hold{0, 0, 1, 0};
    b.Tone(0, 1.0f, 415, 0.45f, Wave::Square, hold);
    b.Tone(0, 1.0f, 523, 0.4f, Wave::Square, hold);
    b.Tone(0, 1.0f, 830, 0.08f, Wave::Saw, hold);
    // No FadeEdges here: fading to zero at both ends would put a gap in every round of the loop.
    b.Normalize(0.7f);
    return b;
}

SynthBuffer Siren() {
    // At 0.5 swings a second, four seconds hold two full swings, so pitch and phase both return to
    // where they began.
    SynthBuffer b(kRate, 4.0f, 37);
    b.SetCircular(true);
    const Envelope hold{0, 0, 1, 0};
    // A wail: 950 Hz swinging 350 Hz either way, one sweep every two seconds.
    b.Warble(0, 4.0f, 950, 350, 0.5f, 0.5f, Wave::Square, hold);
    // Centre and depth are both doubled, so this stays an octave above the wail throughout.
    b.Warble(0, 4.0f, 1900, 700, 0.5f, 0.12f, Wave::Sine, hold);
    b.Normalize(0.75f);
    return b;
}

SynthBuffer EngineLoop() {
    SynthBuffer b(kRate, 1.0f, 39);
    b.SetCircular(true);
    const Envelope hold{0, 0, 1, 0};
    b.Tone(0, 1.0f, 50, 0.5f, Wave::Saw, hold);
    b.Tone(0, 1.0f, 100, 0.25f, Wave::Square, hold);
    b.Warble(0, 1.0f, 150, 3, 8, 0.12f, Wave::Triangle, hold);
    b.Noise(0, 1.0f, 0.08f, 300, 300, hold);
    b.Normalize(0.7f);
    return b;
}

// A sliding tyre: a rubbery whine that wavers, over a hiss.
SynthBuffer TyreSqueal() {
    SynthBuffer b(kRate, 1.0f, 45);
    b.SetCircular(true);
    const Envelope hold{0, 0, 1, 0};
    b.Warble(0, 1.0f, 1150, 60, 7, 0.4f, Wave::Triangle, hold);
    b.Warble(0, 1.0f, 1720, 90, 5, 0.18f, Wave::Sine, hold);
    b.Warble(0, 1.0f, 2300, 120, 11, 0.08f, Wave::Saw, hold);
    b.Noise(0, 1.0f, 0.25f, 3500, 3500, hold);
    b.Normalize(0.6f);
    return b;
}

// Shared body of the crash sounds: the seed changes the noise, `ring` sets the pitch of the metal,
// and `thump` is the pitch the hit falls from on its way to 40 Hz.
SynthBuffer Crash(uint32_t seed, float ring, float thump) {
    SynthBuffer b(kRate, 1.2f, seed);
    b.Drum(0, thump, 40, 0.12f, 1.0f, 0.3f, 1500);
    b.Noise(0, 0.35f, 0.9f, 5000, 800, {0.001f, 0.15f, 0.3f, 0.3f});
    // The short note ends mid-decay at about 0.55, and the long release lets it ring on from
    // there.
    b.Tone(0.02f, 0.1f, ring, 0.2f, Wave::Sine, {0.001f, 0.2f, 0.1f, 0.6f});
    b.Tone(0.03f, 0.1f, ring * 1.47f, 0.1f, Wave::Sine, {0.001f, 0.2f, 0.1f, 0.5f});
    return OneShot(b, 0.85f);
}

SynthBuffer Crash3() {
    SynthBuffer b = Crash(43, 980, 70);
    // Glass: a scatter of short high tinkles after the hit.
    const float tinkles[][2] = {{0.08f, 3100}, {0.13f, 4200}, {0.17f, 3600}, {0.24f, 5000}, {0.31f, 3900}};
    for (const auto& [at, freq] : tinkles)
        b.Tone(at, 0.03f, freq, 0.12f, Wave::Sine, {0.001f, 0.05f, 0.1f, 0.15f});
    // Crash has already finished its clip, so the tinkles sit on top of a 0.85 peak and can push
    // above it; a second pass brings the whole clip back to that level.
    return OneShot(b, 0.85f);
}

using Recipe = std::function<SynthBuffer()>;

struct ClipRecipe {
    const char* name;
    Recipe make;
    // Only reported by IsLoop: it doesn't change how the clip is made, so a looping recipe must
    // make its own seam.
    bool loop;
};

const std::vector<ClipRecipe>& Recipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"ui/click", Click, false},
        {"ui/wheel_select", WheelSelect, false},
        {"ui/part_select", PartSelect, false},
        {"ui/neon", Neon, false},
        {"ui/slide", Slide, false},
        {"sfx/upgrade_engine", UpgradeEngine, false},
        {"sfx/upgrade_handling", UpgradeHandling, false},
        {"sfx/upgrade_brake", UpgradeBrake, false},
        {"sfx/purchase", Purchase, false},
        {"sfx/checkpoint", Checkpoint, false},
        {"sfx/mission_passed", MissionPassed, false},
        {"sfx/mission_failed", MissionFailed, false},
        {"sfx/paint_spray", PaintSpray, false},
        {"sfx/not_enough_coins", NotEnoughCoins, false},
        {"sfx/handbrake", Handbrake, false},
        {kHornClip, Horn, true},
        {kSirenClip, Siren, true},
        {kEngineClip, EngineLoop, true},
        {kTyreSquealClip, TyreSqueal, true},
        {kCrashClips[0], [] { return Crash(41, 1230, 90); }, false},
        {kCrashClips[1], [] { return Crash(42, 1710, 110); }, false},
        {kCrashClips[2], Crash3, false},
        {"music/menu_theme", [] { return MusicTracks::MenuTheme(kRate); }, true},
        {"music/gameplay_1", [] { return MusicTracks::Pursuit(kRate); }, false},
        {"music/gameplay_2", [] { return MusicTracks::NightPatrol(kRate); }, false},
        {"music/gameplay_3", [] { return MusicTracks::Downtown(kRate); }, false},
    };
    return recipes;
}

const ClipRecipe* FindRecipe(const std::string& name) {
    for (const ClipRecipe& r : Recipes())
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace

void SynthesizedClips::InstallVehicleClips(Engine& engine) {
    VehicleSettings& settings = engine.System<VehicleSettings>();
    settings.hornClip = Resources::Load<AudioClip>(kHornClip);
    settings.sirenClip = Resources::Load<AudioClip>(kSirenClip);
    settings.crashClips.clear();
    for (const char* name : kCrashClips) settings.crashClips.push_back(Resources::Load<AudioClip>(name));
}

void SynthesizedClips::RegisterAll() {
    for (const ClipRecipe& r : Recipes()) {
        std::string name = r.name;
        // Nothing is synthesised here. The loader keeps its own copy of the name because it can
        // run long after the loop.
        Resources::Register<AudioClip>(name, [name] { return Make(name); });
    }
}

const std::vector<std::string>& SynthesizedClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ClipRecipe& r : Recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

std::shared_ptr<AudioClip> SynthesizedClips::Make(const std::string& name) {
    const ClipRecipe* recipe = FindRecipe(name);
    if (!recipe) return nullptr;
    SynthBuffer buffer = recipe->make();
    return AudioClip::Create(name, buffer.sampleRate(), 1, std::move(buffer.samples()));
}

bool SynthesizedClips::IsLoop(const std::string& name) {
    const ClipRecipe* recipe = FindRecipe(name);
    return recipe && recipe->loop;
}

std::vector<AudioClipPtr> SynthesizedClips::LoadSoundEffects() {
    std::vector<AudioClipPtr> clips;
    clips.reserve(kSoundEffects.size());
    // One entry per slot in registry order, so a position in the result matches the position in
    // kSoundEffects.
    for (const SoundEffectSlot& slot : kSoundEffects) clips.push_back(Resources::Load<AudioClip>(slot.clip));
    return clips;
}

}  // namespace gx::content
