#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace gx {
class Engine;
}

namespace gx::content {

// Every sound of the game is made by code. The clips are registered as AudioClip resources and
// synthesised on their first load (Resources caches them for the run):
//   ui/...     interface sounds        sfx/...   car, crash and mission sounds
//   music/...  the menu theme and the gameplay tracks
class SynthesizedClips {
public:
    static constexpr int kSampleRate = 44100;

    static void RegisterAll();
    // Every name RegisterAll registers.
    static const std::vector<std::string>& Names();
    // Synthesises one clip now; null for a name that is not one of ours.
    static std::shared_ptr<AudioClip> Make(const std::string& name);
    // Clips that are made to loop without a seam (horn, siren, engine, menu theme).
    static bool IsLoop(const std::string& name);
    // The sound-effect registry in id order, loaded through Resources (see SoundEffectIds.h).
    static std::vector<AudioClipPtr> LoadSoundEffects();
    // Gives the vehicle package its horn, siren and crash clips (its settings reset with the statics,
    // so call this after RegisterAll at every start).
    static void InstallVehicleClips(Engine& engine);
};

// Registers every synthesised clip (the content layer calls this once at start-up).
inline void RegisterSynthesizedClips() { SynthesizedClips::RegisterAll(); }

}  // namespace gx::content
