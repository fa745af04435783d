/*
 * Turns a scene index into a running load and keeps one object alive across scenes to do it. A
 * request is announced to listeners first, then goes either to the installed network loader or to
 * a local routine that looks up the scene name and waits, frame by frame, for the load to finish.
 */
#include "game/flow/PersistentCarrier.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace gx {

const char* PersistentCarrier::SceneName(int sceneIndex) {
    switch (sceneIndex) {
        case 0:
            return "Start";
        case 1:
            return "Dealer";
        case 2:
            return "City";
        case 3:
            return "Parking";
        default:
            return "";
    }
}

void PersistentCarrier::OnCreate() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(&gameObject());  // the copy that came with a new load of "Start"
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(&gameObject());
}

void PersistentCarrier::OnDestroy() { Instance.ClearIf(this); }

void PersistentCarrier::NotifyAndLoadScene(int sceneIndex, bool isNetworked) {
    if (OnNotifySceneLoad.HasListeners()) OnNotifySceneLoad.Raise(sceneIndex);
    if (isNetworked) {
        if (networkLevelLoader) {
            networkLevelLoader(sceneIndex);
            return;
        }
    }
    StartRoutine(LoadLocal(sceneIndex));
}

Routine PersistentCarrier::LoadLocal(int sceneIndex) {
    const char* name = SceneName(sceneIndex);
    // SceneName answers an unknown index with an empty string, not null, so testing the first
    // character is enough to reject it.
    if (!*name) {
        Log::Warning("scene change to index ", sceneIndex, " ignored: there is no such scene");
        co_return;
    }
    auto op = engine().LoadSceneAsync(name);
    if (!op) co_return;
    while (!op->isDone) co_await WaitFrames(1);
}

}  // namespace gx
