#include "game/driving/GX_UICanvasManager.h"

#include <algorithm>
#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_PlayerNameTag.h"
#include "game/driving/GX_UI_NetworkPlayerEndScore.h"
#include "game/driving/GX_UI_NetworkPlayerScore.h"
#include "game/driving/net/WireContract.h"
#include "game/missions/MissionClock.h"
#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "game/missions/UIFinishRacePlayerStats.h"
#include "game/profile/GX_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

constexpr float kBannerRise = 50;
constexpr float kBannerScale = 1.5f;
constexpr float kScoreShownSeconds = 3;

// Null is accepted, so a panel the scene leaves unassigned is simply skipped.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Reads the object's own active flag, not that of its parents; a null reference counts as hidden.
bool Showing(const Ref<GameObject>& o) { return o && o->activeSelf(); }

// Cuts toward zero instead of rounding, so 1999.9 reads "1999" and a score is not shown before it
// is reached.
std::string Whole(float value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

// Adds, under `content`, a line made from `prefab` for every car of the match that has none in `lines`.
template <class Line>
void AddMissingLines(const std::string& prefab, GameObject* content, std::vector<Ref<Line>>& lines,
                     const std::string& namePrefix) {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager || !content || prefab.empty()) return;
    for (auto& [viewId, ref] : manager->allNetworkPlayers) {
        GX_PlayerManager* car = ref.get();
        if (!car) continue;
        // Matching by car makes repeated calls harmless: a car that has a line gets no second one.
        // A line that has been destroyed no longer matches, so its car gets a new one.
        bool listed = std::any_of(lines.begin(), lines.end(),
                                  [car](const Ref<Line>& line) { return line && line->player == car; });
        if (listed) continue;
        GameObject* o = manager->engine().Instantiate(prefab, &content->transform());
        auto* line = o ? o->template GetComponent<Line>() : nullptr;
        if (!line) return;  // a missing template is logged by Instantiate
        o->SetName(namePrefix + std::to_string(viewId));
        line->Initialize(car);
        lines.emplace_back(line);
    }
}

}  // namespace

// Searches on each call and caches nothing, so the result is not tied to an earlier scene; null
// when no engine is current.
GX_UICanvasManager* GX_UICanvasManager::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<GX_UICanvasManager>(true) : nullptr;
}

// Drops all listeners, not just this object's own. OnEnable therefore calls it before subscribing;
// the other way round it would lose its own handlers.
void GX_UICanvasManager::ResetEvents() {
    OnUpdate.Clear();
    OnLateUpdate.Clear();
}

// Being outside a room counts as single player even when offline mode is off.
bool GX_UICanvasManager::IsSinglePlayer() const {
    const RoomClient& room = engine().platform().room();
    return room.OfflineMode() || !room.InRoom();
}

// ---------------------------------------------------------------- lifecycle

void GX_UICanvasManager::OnCreate() {
    RegisterRemoteCalls();
    canvas = GetComponent<Canvas>();
    if (Canvas* c = canvas.get()) c->SetEnabled(false);
    for (GameObject* o :
         {startInfo.get(), gamePlayPanel.get(), gameOverPanel.get(), startingCountdownPanel.get(),
          optionsPanel.get(), totalPointsPanel.get(), raceFinishedPanel.get(), parkourFinishedPanel.get(),
          multiplayerModesWindow.get(), wrongWayWarning.get()})
        Show(o, false);
    if (Text* t = startingCountdownText.get()) t->text.clear();
}

// Single player listens to the gameplay events whatever the mission mode, and has drift read-outs
// only in free drive. In a room, free mode gets both, drift mode gets only the read-outs, and
// other modes get neither here.
void GX_UICanvasManager::OnEnable() {
    ResetEvents();
    if (IsSinglePlayer()) {
        Show(settingsPanelRetryButton.get(), true);
        SubscribeGameplay();
        auto missions = MissionData::Instance();
        // Without mission data there is no mission to restrict the player, so the session counts
        // as free drive.
        bool freeDrive = !missions || missions->mode() == MissionData::GameMode::Free;
        Show(changeCarMode.get(), freeDrive);
        Show(respawnButton.get(), false);
        driftReadouts_ = freeDrive;
    } else {
        Show(settingsPanelRetryButton.get(), false);
        GX_GameplayManager* manager = GX_GameplayManager::Instance();
        std::string mode = manager ? manager->RoomGameMode() : std::string();
        if (mode == wire::kModeFree) {
            SubscribeGameplay();
            Show(changeCarMode.get(), true);
            Show(respawnButton.get(), false);
        }
        driftReadouts_ = mode == wire::kModeFree || mode == wire::kModeDrift;
    }
    Show(driftStatsWindow.get(), driftReadouts_);
    // The per-frame drift work is attached only when the read-outs are in use; in other modes the
    // two events are still raised but do nothing for this object.
    if (driftReadouts_) {
        OnUpdate.Subscribe(this, &GX_UICanvasManager::OnUpdate_DriftMode);
        OnLateUpdate.Subscribe(this, &GX_UICanvasManager::OnLateUpdate_DriftMode);
        GX_PlayerManager::OnDriftScoreAchieved.Subscribe(this,
                                                         &GX_UICanvasManager::PlayerManager_OnScoreAchieved);
    }
}

void GX_UICanvasManager::OnDisable() {
    UnsubscribeGameplay();
    OnUpdate.Unsubscribe(this, &GX_UICanvasManager::OnUpdate_DriftMode);
    OnLateUpdate.Unsubscribe(this, &GX_UICanvasManager::OnLateUpdate_DriftMode);
    GX_PlayerManager::OnDriftScoreAchieved.Unsubscribe(this,
                                                       &GX_UICanvasManager::PlayerManager_OnScoreAchieved);
}

// May run after OnDisable has already done the same work; subscribed_ turns the second removal of
// the gameplay handlers into a no-op.
void GX_UICanvasManager::OnDestroy() { OnDisable(); }

// Raises the flag that makes OnFrame handle the wrong-way warning and the race clock, swaps the
// drift widgets for the race ones, and starts listening for finishers.
void GX_UICanvasManager::EnterRaceMode() {
    raceMode_ = true;
    OnSceneStarted_RaceMode();
    GX_GameplayManager::OnRaceFinished.Subscribe(
        this, &GX_UICanvasManager::GameplayManager_OnRaceFinished_RaceMode);
}

void GX_UICanvasManager::EnterParkourMode() {
    parkourMode_ = true;
    OnSceneStarted_ParkourMode();
    Show(respawnButton.get(), true);
    GX_GameplayManager::OnRaceFinished.Subscribe(
        this, &GX_UICanvasManager::GameplayManager_OnRaceFinished_ParkourMode);
}

// Receives the result rows that finishing players send. Without a network view on this object
// nothing is registered and no rows arrive.
void GX_UICanvasManager::RegisterRemoteCalls() {
    NetworkView* view = GetComponent<NetworkView>();
    if (!view) return;
    view->RegisterRpc(wire::kAddPlayerStats.name, [this](const std::vector<NetValue>& args,
                                                         const RpcInfo& info) {
        // The arguments come from another client, so both their number and their types are checked
        // before use. A missing or mistyped one leaves its pointer null, and the whole call is
        // dropped with a warning.
        const auto* name = args.size() > 0 ? std::get_if<std::string>(&args[0]) : nullptr;
        const auto* time = args.size() > 1 ? std::get_if<float>(&args[1]) : nullptr;
        const auto* rank = args.size() > 2 ? std::get_if<int32_t>(&args[2]) : nullptr;
        if (!name || !time || !rank) {
            Log::Warning("AddPlayerStats from actor ", info.sender, " without name, time and place; ignored");
            return;
        }
        // A client also receives its own call; comparing the sender with the local actor is what
        // lets its own row get a different background.
        AddPlayerStats(*name, *time, *rank, info.sender == engine().platform().room().LocalActor());
    });
}

void GX_UICanvasManager::SubscribeGameplay() {
    // The flag keeps a repeated call from adding the handlers twice, which would run each of them
    // twice per event.
    if (subscribed_) return;
    subscribed_ = true;
    GX_GameplayManager::OnPlayerSpawned.Subscribe(this, &GX_UICanvasManager::GameplayManager_OnPlayerSpawned);
    GX_GameplayManager::OnRaceStarted.Subscribe(this, &GX_UICanvasManager::GameplayManager_OnRaceStarted);
    GX_GameplayManager::OnRacePaused.Subscribe(this, &GX_UICanvasManager::GameplayManager_OnRacePaused);
}

void GX_UICanvasManager::UnsubscribeGameplay() {
    if (!subscribed_) return;
    subscribed_ = false;
    GX_GameplayManager::OnPlayerSpawned.Unsubscribe(this,
                                                    &GX_UICanvasManager::GameplayManager_OnPlayerSpawned);
    GX_GameplayManager::OnRaceStarted.Unsubscribe(this, &GX_UICanvasManager::GameplayManager_OnRaceStarted);
    GX_GameplayManager::OnRacePaused.Unsubscribe(this, &GX_UICanvasManager::GameplayManager_OnRacePaused);
}

void GX_UICanvasManager::OnFrame() {
    // The pause key works at every moment of the match, the count-in included.
    if (engine().platform().input().GetActionDown(Action::Pause)) PauseButton();
    if (!player)
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) player = manager->LocalPlayer();
    RefreshNameTags();
    if (raceMode_)
        if (GameObject* warning = wrongWayWarning.get()) {
            GX_PlayerManager* car = player.get();
            bool wrong = car && !car->isPlayerRightWay && !car->raceCompleted;
            if (warning->activeSelf() != wrong) warning->SetActive(wrong);
        }
    if (raceMode_)
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance(); manager && manager->raceStarted)
            if (Text* t = raceMode_TimeTxt.get())
                t->text = "   " + ConvertFloatTimeToStringFormat(manager->currentTimer);
    if (parkourMode_)
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance(); manager && manager->raceStarted)
            if (Text* t = parkourMode_timeTxt.get())
                t->text = "   " + ConvertFloatTimeToStringFormat(manager->currentTimer);
    OnUpdate.Raise();
}

// The drift figures are written in this later pass, after the frame step in which cars update
// them.
void GX_UICanvasManager::OnAfterFrame() { OnLateUpdate.Raise(); }

// ---------------------------------------------------------------- gameplay handlers

void GX_UICanvasManager::GameplayManager_OnPlayerSpawned(GX_PlayerManager* spawned) { player = spawned; }

void GX_UICanvasManager::GameplayManager_OnRaceStarted() {
    if (Canvas* c = canvas.get()) c->SetEnabled(true);
    Show(gamePlayPanel.get(), true);
    Show(startingCountdownPanel.get(), false);
}

void GX_UICanvasManager::GameplayManager_OnRacePaused(bool paused) { Show(optionsPanel.get(), paused); }

// ---------------------------------------------------------------- operations

void GX_UICanvasManager::OpenGameplayPanel() {
    if (Canvas* c = canvas.get()) c->SetEnabled(true);
    Show(gamePlayPanel.get(), true);
    Show(gameOverPanel.get(), false);
}

// Plays the start banner: it rises by 50 and grows to 1.5 times over the full duration while
// fading in over the first half, then hides. With a duration of 2 it is opaque after 1 second and
// gone after 2.
void GX_UICanvasManager::StartInfo(float duration) {
    GameObject* banner = startInfo.get();
    if (!banner) return;
    auto* rect = banner->GetComponent<RectTransform>();
    auto* image = banner->GetComponent<Image>();
    if (image) {
        // Only the alpha is cleared, so the banner keeps its tint.
        Color c = image->color;
        c.a = 0;
        image->color = c;
    }
    banner->SetActive(true);
    if (!rect) return;
    Tween::Scale(rect, Vector3::One() * kBannerScale, duration);
    // The tween may end after the banner has been destroyed, so the callback holds a checked
    // reference instead of the raw pointer.
    Ref<GameObject> self(banner);
    Tween::Move(rect, rect->anchoredPosition + Vector2{0, kBannerRise}, duration).OnComplete([self] {
        if (GameObject* o = self.get()) o->SetActive(false);
    });
    if (image) Tween::Fade(image, 1, duration / 2);
}

void GX_UICanvasManager::SwitchPanel(GameObject* panel, bool active) { Show(panel, active); }

void GX_UICanvasManager::SetStartingCountdown(const std::string& text) {
    Text* label = startingCountdownText.get();
    if (!label) return;
    auto* rect = label->GetComponent<RectTransform>();
    label->text = text;
    if (!rect) return;
    // Each new text starts again from normal size; without the reset, the second one would already
    // be at double size and show no growth.
    rect->transform().SetLocalScale(Vector3::One());
    Tween::Scale(rect, Vector3::One() * 2, 1);
}

void GX_UICanvasManager::PauseButton() {
    // The options panel itself is the pause state: if it is hidden this press pauses, if it is
    // showing this press resumes. The panels, the gameplay manager and the missions are then all
    // brought to that one value.
    bool pausedNow = !Showing(optionsPanel);
    if (Canvas* c = canvas.get()) c->SetEnabled(true);  // a pause during the count-in must show
    Show(optionsPanel.get(), pausedNow);
    if (GameObject* panel = optionsPanel.get(); panel && panel->transform().childCount() > 0)
        panel->transform().GetChild(0).gameObject().SetActive(pausedNow);
    Show(pauseButtonObj.get(), !pausedNow);
    Show(minimapWindow.get(), !pausedNow);
    // The gameplay panel comes back only once the match has shown it.
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    bool started = manager && manager->raceStarted;
    Show(gamePlayPanel.get(), !pausedNow && started);
    // Pause takes no target state, so it is called only when the manager's flag differs from the
    // panel's. An unconditional call could push the two out of step.
    if (manager && manager->paused != pausedNow) manager->Pause();
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->Button_Pause(pausedNow);
}

// A running mission manager takes precedence, as a mission has its own retry; only without one is
// the match restarted.
void GX_UICanvasManager::SettingsPanelRetryButton() {
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) {
        missions->Button_RetryMission();
        return;
    }
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) manager->Restart();
}

void GX_UICanvasManager::Restart() {
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) manager->Restart();
}

void GX_UICanvasManager::Quit() {
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) manager->Quit();
}

void GX_UICanvasManager::ChangeCarModeButton() {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    GameObject* button = changeCarMode.get();
    if (manager && button) manager->ChangeCarModeButton(button->GetComponent<Button>());
}

void GX_UICanvasManager::SirenLightButton() {
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) manager->SirenLightButton();
}

// ---------------------------------------------------------------- races

std::string GX_UICanvasManager::ConvertFloatTimeToStringFormat(float seconds) {
    return MissionClock::ConvertFloatTimeToStringFormat(seconds);
}

std::string GX_UICanvasManager::SetPlayerPositionSuffix(int place) {
    switch (((place % 10) + 10) % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

void GX_UICanvasManager::OnSceneStarted_RaceMode() {
    Show(driftStatsWindow.get(), false);
    Show(changeCarMode.get(), false);
    Show(multiplayerModesWindow.get(), true);
    Show(raceModeWindow.get(), true);
    Show(parkourModeWindow.get(), false);
    if (Text* t = raceMode_LapTxt.get()) t->text = "   1/1";
    if (Text* t = raceMode_TimeTxt.get()) t->text = "   " + ConvertFloatTimeToStringFormat(0);
}

// Fills the finish panel on this client and sends the result to everyone. The result row is not
// added here directly: it comes back through the AddPlayerStats call, so all clients build their
// rows the same way.
void GX_UICanvasManager::GameplayManager_OnRaceFinished_RaceMode(GX_PlayerManager* finished) {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!finished || !manager) return;
    // Time and place are read once, so the row sent out and the panel shown here agree.
    float raceTime = manager->currentTimer;
    int place = finished->playerOrder;
    // The finish panel would stay invisible if the canvas had not been enabled yet.
    if (Canvas* c = canvas.get()) c->SetEnabled(true);
    Show(gamePlayPanel.get(), false);
    Show(raceModeWindow.get(), false);
    Show(raceFinishedPanel.get(), true);
    if (NetworkView* view = GetComponent<NetworkView>())
        view->RPC(wire::kAddPlayerStats.name, RpcTarget::AllBuffered,
                  {finished->OwnerNickname(), raceTime, int32_t{place}});
    if (Text* t = finishpanel_playerFinishTime.get()) t->text = ConvertFloatTimeToStringFormat(raceTime);
    if (Text* t = finishpanel_playerPosition.get()) t->text = std::to_string(place);
    if (Text* t = finishpanel_playerPositionSuffix.get()) t->text = SetPlayerPositionSuffix(place);
    StartRoutine(ShowRaceRewardNextFrame());
}

// The gameplay manager works the prize out in its own handler of the same event.
Routine GX_UICanvasManager::ShowRaceRewardNextFrame() {
    co_await WaitFrames(1);
    // Looked up again, because the manager may have gone during the wait.
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (Text* t = finishpanel_playerReward.get(); t && manager)
        t->text = std::to_string(manager->raceModePlayerReward);
}

void GX_UICanvasManager::OnSceneStarted_ParkourMode() {
    Show(driftStatsWindow.get(), false);
    Show(changeCarMode.get(), false);
    Show(multiplayerModesWindow.get(), true);
    Show(raceModeWindow.get(), false);
    Show(parkourModeWindow.get(), true);
    if (Text* t = parkourMode_timeTxt.get()) t->text = "   " + ConvertFloatTimeToStringFormat(0);
}

void GX_UICanvasManager::GameplayManager_OnRaceFinished_ParkourMode(GX_PlayerManager*) {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager) return;
    if (Canvas* c = canvas.get()) c->SetEnabled(true);
    Show(gamePlayPanel.get(), false);
    Show(parkourModeWindow.get(), false);
    Show(parkourFinishedPanel.get(), true);
    if (Text* t = parkourMode_finishTimeTxt.get())
        t->text = ConvertFloatTimeToStringFormat(manager->currentTimer);
    StartRoutine(ShowParkourRewardNextFrame());
}

// The gameplay manager pays the prize in its own handler of the same event.
Routine GX_UICanvasManager::ShowParkourRewardNextFrame() {
    co_await WaitFrames(1);
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (Text* t = parkourMode_finishRewardTxt.get(); t && manager)
        t->text = std::to_string(manager->parkourModePlayerReward);
}

void GX_UICanvasManager::OnRetryParkourMode() {
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) manager->Retry_ParkourMode();
}

void GX_UICanvasManager::ClearParkourResult() {
    Show(parkourFinishedPanel.get(), false);
    if (Text* t = parkourMode_finishTimeTxt.get()) t->text.clear();
    if (Text* t = parkourMode_finishRewardTxt.get()) t->text.clear();
    Show(gamePlayPanel.get(), true);
    Show(parkourModeWindow.get(), true);
}

// Adds one row to the results table for each call it gets. The rank labels and styles the row but
// does not sort it against rows already there.
void GX_UICanvasManager::AddPlayerStats(const std::string& playerName, float raceDuration, int rank,
                                        bool fromLocalPlayer) {
    GameObject* parent = finishPanel_playersStatsParent.get();
    if (!parent || raceEndedPlayerStats.empty()) return;
    GameObject* o = engine().Instantiate(raceEndedPlayerStats, &parent->transform());
    auto* row = o ? o->GetComponent<UIFinishRacePlayerStats>() : nullptr;
    if (!row) return;
    o->SetName("ResultRow_" + std::to_string(rank));
    Log::Info("race result: place ", rank, " ", Text::EscapeMarkup(playerName), " in ",
              ConvertFloatTimeToStringFormat(raceDuration));
    row->SetPlayerStats(rank, playerName, raceDuration);
    row->SetBoxBackground(rank, fromLocalPlayer);
}

// ---------------------------------------------------------------- drift read-outs and name tags

void GX_UICanvasManager::OnUpdate_DriftMode() { CheckNetworkPlayers(); }

// Ends the session view. The totals include the combo still running: 1200 banked points and 300
// running ones show as 1500. Without a local car the texts keep their old content, but the
// players' lines are still listed.
void GX_UICanvasManager::ShowSessionValues() {
    Show(gamePlayPanel.get(), false);
    Show(optionsPanel.get(), false);
    Show(gameOverPanel.get(), true);
    if (GX_PlayerManager* car = player.get()) {
        for (auto& ref : totalPointsText)
            if (Text* t = ref.get()) t->text = Whole(car->SubTotalPoints());
        for (auto& ref : totalAwardText)
            if (Text* t = ref.get()) t->text = Whole(car->SubTotalCoins()) + " $";
        for (auto& ref : totalDriftDistanceText)
            if (Text* t = ref.get()) t->text = Whole(car->totalDriftDistance) + " M";
    }
    ListNetworkPlayersEndRace();
}

void GX_UICanvasManager::ListNetworkPlayersEndRace() {
    AddMissingLines(networkPlayerEndScoreTemplate, networkPlayerEndScoreContent.get(),
                    allNetworkPlayerEndScores, "EndScoreLine_");
}

// Runs through OnUpdate on every frame, so a car that joins late gets its score line as soon as
// the manager lists it.
void GX_UICanvasManager::CheckNetworkPlayers() {
    AddMissingLines(networkPlayerScoreTemplate, networkPlayerScoreContent.get(), allNetworkPlayerScores,
                    "ScoreLine_");
}

void GX_UICanvasManager::OnLateUpdate_DriftMode() {
    GX_PlayerManager* car = player.get();
    if (!car) return;
    auto settings = GX_Settings::Instance();
    // Without loaded settings the default of a fresh GX_Settings is used, so the slider and the
    // panel below still share one threshold.
    float driftTime = settings ? settings->driftTime : GX_Settings{}.driftTime;
    if (Text* t = currentPoints.get()) t->text = Whole(car->currentDriftPoints);
    if (Text* t = currentCoins.get()) t->text = Whole(car->totalDriftCoins);
    if (Text* t = currentMP.get()) t->text = std::to_string(car->currentMP) + " X";
    // The bar fills while the combo builds: a timer of 1 against a drift time of 2 gives 0.5, and
    // anything past the drift time stays at 1. A drift time of zero gives an empty bar instead of
    // a division by zero. Setting it without notification keeps the slider's change listeners out
    // of it.
    if (Slider* s = comboSlider.get())
        s->SetValueWithoutNotify(std::clamp(driftTime > 0 ? car->totalDriftTime / driftTime : 0.f, 0.f, 1.f));
    // Strictly above the threshold: at exactly the drift time the panel is still hidden.
    bool scoring = car->totalDriftTime > driftTime;
    if (GameObject* panel = currentPointsPanel.get(); panel && panel->activeSelf() != scoring)
        panel->SetActive(scoring);
}

void GX_UICanvasManager::PlayerManager_OnScoreAchieved(GX_PlayerManager* scored) {
    // The event is shared by all cars, so scores of anyone but the local player are ignored.
    if (!scored || scored != player.get()) return;
    GameObject* panel = totalPointsPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    for (auto& ref : totalPointsText)
        if (Text* t = ref.get()) t->text = Whole(scored->SubTotalPoints());
    // The panel can be destroyed within the three seconds, hence the checked reference in the
    // timer.
    Ref<GameObject> shown(panel);
    InvokeAfter(kScoreShownSeconds, [shown] {
        if (GameObject* o = shown.get()) o->SetActive(false);
    });
}

// Gives each other player's car one floating name tag in a room. tagged_ remembers the cars
// already served, which lets this run every frame and still catch newcomers.
void GX_UICanvasManager::RefreshNameTags() {
    if (IsSinglePlayer() || nameTagTemplate.empty() || !nameTagsParent) return;
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager) return;
    // Cars that have left are dropped so the list does not keep growing; their tags destroy
    // themselves.
    std::erase_if(tagged_, [](const Ref<GX_PlayerManager>& r) { return !r; });
    for (auto& ref : manager->allNetworkPlayersInOrder) {
        GX_PlayerManager* car = ref.get();
        if (!car || car->IsMine()) continue;
        if (std::find(tagged_.begin(), tagged_.end(), ref) != tagged_.end()) continue;
        GameObject* o = engine().Instantiate(nameTagTemplate, &nameTagsParent->transform());
        auto* tag = o ? o->GetComponent<GX_PlayerNameTag>() : nullptr;
        if (!tag) break;  // a missing template is logged by Instantiate
        o->SetName("NameTag_" + std::to_string(car->ViewId()));
        tag->Initialize(car);
        // Recorded only once the tag exists, so a car whose tag could not be made is tried again
        // on the next frame.
        tagged_.push_back(ref);
    }
}

}  // namespace gx
