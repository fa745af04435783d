#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Statics.h"

namespace gx {

class GameObject;
class Image;
class Text;
class Transform;
struct MissionData;

// The single-player mission manager of a driving scene. It owns the mission events (success and
// failure exclude each other, so whichever comes first wins for the rest of the scene), sets the
// chosen mission up, decides what a success or failure does and serves the result buttons.
class SPMissionManager : public Component {
public:
    static inline StaticInstance<SPMissionManager> Instance;

    static inline StaticEvent<> OnMissionStarted;
    static inline StaticEvent<> OnSuccessMission;
    static inline StaticEvent<> OnFailMission;

    std::shared_ptr<MissionData> missionData;

    Ref<GameObject> missionSuccessWindow;
    Ref<GameObject> missionLoseWindow;
    Ref<GameObject> clockWindow;  // children: checkpoint-run, parking and chase clocks
    Ref<GameObject> screenIndicatorWindow;
    Ref<GameObject> timeMissionWindow;  // the checkpoint counter
    Ref<GameObject> chaseMissionWindow;
    Ref<GameObject> levelFailedTitle;
    Ref<Text> checkpointsInfText;
    Ref<Text> finishTimeTxt;
    Ref<Text> rewardTxt;
    Ref<Text> levelNumberTxt;
    Ref<Text> gameMode_successWindow;
    Ref<Text> levelNumberTxt_failedWindow;
    Ref<Text> gameMode_failWindow;
    Ref<Image> health;

    int missionGameMode = 0;
    int missionIndex = 0;
    float missionStartTime = 0;
    int missionReward = 0;

    void StartMission();
    void InvokeSuccess();
    void InvokeFail();

    void SetCheckpointInfo(int index, int total);
    void SetHitInfo(float remaining, float maximum);
    void SetHitInfo();

    void Button_NextMission();
    void Button_RetryMission();
    void Button_ReturnMenu();
    void Button_Pause(bool paused);

    bool finished() const { return finished_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void HideMissionWindows();
    void ShowModeHud(bool shown);
    void Success();
    void Fail();
    void PassMission();
    void ShowIndicator();
    void PlaceCar(GameObject* missionObject);
    void LoadScene(int sceneIndex);
    Routine SetVehicleMissionInteraction();
    Routine InterstitialAdOpen();

    bool finished_ = false;  // a result has been shown; nothing pays or shows twice
    bool leaving_ = false;
};

}  // namespace gx
