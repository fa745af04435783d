/*
 * Shows a short message on a label, with an optional animation, and clears it through a delayed
 * routine. The instance is claimed on the first frame and kept across scene loads.
 */
#include "game/widgets/GX_UIInformer.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_UIInformer::OnFirstFrame() {
    // A second copy, such as one from a reloaded scene, removes itself and leaves the first in
    // place.
    if (Instance && Instance.get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(&gameObject());
}

void GX_UIInformer::OnDestroy() { Instance.ClearIf(this); }

void GX_UIInformer::Info(const std::string& text) {
    if (Text* label = infoText.get()) label->text = text;
    if (Animator* a = animator.get()) a->Play(0);
    StartRoutine(ClearAfterDelay());
}

Routine GX_UIInformer::ClearAfterDelay() {
    co_await WaitSeconds(2.f);
    if (Text* label = infoText.get()) label->text.clear();
}

}  // namespace gx
