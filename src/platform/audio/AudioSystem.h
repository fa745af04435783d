#pragma once

#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"

namespace gx {

class AudioListener;
class AudioSource;
class Engine;

// The audio clock of one engine: every frame, in the Update stage after tweens and watches, moves
// the listener and every enabled source on by the real frame time and sends their state to the
// platform's mixer.
class AudioSystem : public EngineSystem {
public:
    static constexpr int kPriority = 300;

    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    int Priority() const override { return kPriority; }
    void Update() override;

    void Add(AudioSource& source);
    void Remove(const AudioSource& source);
    void SetListener(AudioListener* listener);
    void ClearListener(const AudioListener* listener);
    AudioListener* listener() const { return listener_.get(); }

private:
    Engine& engine_;
    std::vector<Ref<AudioSource>> sources_;
    Ref<AudioListener> listener_;
};

}  // namespace gx
