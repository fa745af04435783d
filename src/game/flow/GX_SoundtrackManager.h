#pragma once

#include <random>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Statics.h"

namespace gx {

class AudioSource;
class Scene;

// The one music player of the process: the menu theme loops in "Start"; every other scene plays a
// shuffled rotation of gameplay tracks, never the same one twice in a row. Survives scene loads; a
// later copy destroys itself. Its volume is the options' business, never its own.
class GX_SoundtrackManager : public Component {
public:
    static inline StaticInstance<GX_SoundtrackManager> Instance;
    static constexpr float kSwitchDelaySeconds = 1;

    Ref<AudioSource> audioSource;

    bool rotating() const { return rotation_ != 0; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnSceneChanged(Scene& before, Scene& now);
    Routine DelayedSwitch(int sceneIndex);
    Routine Rotation();
    void StartRotation();
    void StopRotation();
    void PlayMenuTheme();

    RoutineHandle rotation_ = 0;
    // The music draws from its own generator: taking numbers from the game's seeded source would
    // change the traffic and every other seeded choice of a run.
    std::minstd_rand shuffle_{std::random_device{}()};
    bool subscribed_ = false;
};

}  // namespace gx
