#pragma once

#include <string>
#include <vector>

#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace gx::test {

// The scene's sound player with one distinct clip per id, and the toast, so a test can ask which
// sound the last action played and what it said. Needs one frame before use.
class ShopSounds {
public:
    explicit ShopSounds(Engine& engine) {
        player_ = engine.CreateObject("ButtonAudio")->AddComponent<ButtonAudio>();
        for (int i = 0; i < 30; ++i)
            player_->audios.push_back(
                AudioClip::Create(std::to_string(i), 8000, 1, std::vector<float>(80000, .3f)));
        GameObject* informer = engine.CreateObject("Informer");
        toast_ = engine.CreateObject("InfoText", &informer->transform())->AddComponent<Text>();
        informer->AddComponent<GX_UIInformer>()->infoText = toast_;
    }
    // The id of the sound playing, -1 when none.
    int Playing() const {
        AudioSource* s = player_->source.get();
        return s && s->isPlaying() && s->clip ? std::stoi(s->clip->name()) : -1;
    }
    void Stop() const {
        if (AudioSource* s = player_->source.get()) s->Stop();
    }
    std::string Toast() const { return toast_ ? toast_->text : std::string(); }
    void ClearToast() const {
        if (toast_) toast_->text.clear();
    }

private:
    ButtonAudio* player_ = nullptr;
    Text* toast_ = nullptr;
};

}  // namespace gx::test
