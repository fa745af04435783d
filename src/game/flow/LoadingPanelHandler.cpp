/*
 * Covers a scene change with a screen that fades in, loops a fill on its text graphic and goes
 * away once the target scene is loaded. The carrier's load notice calls Open, which resets the
 * screen and starts WaitForScene; that routine sets up a watch whose end calls Close. All steps
 * share the tween handles, so leftovers are killed before new tweens start.
 */
#include "game/flow/LoadingPanelHandler.h"

#include "game/flow/PersistentCarrier.h"
#include "platform/engine/Engine.h"
#include "platform/reactive/WatchSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace gx {

void LoadingPanelHandler::OnFirstFrame() {
    if (Image* backdrop = loadingCanvasImage.get()) backdrop->SetEnabled(false);
    if (Image* image = loadingImage.get()) image->gameObject().SetActive(false);
    if (PersistentCarrier* carrier = PersistentCarrier::Instance)
        carrier->OnNotifySceneLoad.Set(this, &LoadingPanelHandler::Open);
}

void LoadingPanelHandler::Open(int sceneIndex) {
    // The old watch goes first: left alive, it could close the new screen when the earlier scene
    // finishes loading.
    disposableValueObserver.Dispose();
    // A change asked for while the screen is still up starts over from here.
    StopRoutine(waiting_);
    loadingImageFade.Kill();
    loadingTextFill.Kill();
    closing_.Kill();

    Image* image = loadingImage.get();
    Image* graphic = loadingText.get();
    if (image) image->color = Color(1, 1, 1, 0);
    if (graphic) graphic->SetFillAmount(0.815f);
    if (Image* backdrop = loadingCanvasImage.get()) backdrop->SetEnabled(true);
    if (image) image->gameObject().SetActive(true);

    // Unscaled: the screen also runs while the game is paused.
    if (image) loadingImageFade = Tween::Fade(image, 1, 0.75f).SetEase(Ease::InOutSine).SetUpdate(true);
    if (graphic)
        loadingTextFill = Tween::Fill(graphic, 1, 0.25f)
                              .SetEase(Ease::Linear)
                              .SetUpdate(true)
                              .SetLoops(-1, LoopType::Restart);
    waiting_ = StartRoutine(WaitForScene(sceneIndex));
}

Routine LoadingPanelHandler::WaitForScene(int sceneIndex) {
    co_await WaitFrames(1);
    Scene* scene = engine().GetSceneByBuildIndex(sceneIndex);
    if (!scene) {
        Close();  // nothing will load: do not leave the screen covered
        co_return;
    }
    disposableValueObserver = engine().System<WatchSystem>().WatchUntil(
        this, [scene] { return scene->isLoaded; }, [this] { Close(); });
}

void LoadingPanelHandler::Close() {
    // The fill loop never ends by itself and would compete with the closing fill for the same
    // graphic.
    loadingImageFade.Kill();
    loadingTextFill.Kill();
    Image* image = loadingImage.get();
    Image* graphic = loadingText.get();
    auto hide = [this] {
        if (Image* i = loadingImage.get()) i->gameObject().SetActive(false);
        if (Image* backdrop = loadingCanvasImage.get()) backdrop->SetEnabled(false);
        disposableValueObserver.Dispose();
    };
    if (!image || !graphic) {
        hide();
        return;
    }
    // Fill and fade take 0.25 s each, so the screen is gone about half a second after the load.
    // Until then Open can still cancel hide through closing_.
    closing_ = Tween::Fill(graphic, 1, 0.25f).SetEase(Ease::Linear).SetUpdate(true);
    closing_.Then(Tween::Fade(image, 0, 0.25f).SetEase(Ease::Linear).SetUpdate(true).OnComplete(hide));
}

}  // namespace gx
