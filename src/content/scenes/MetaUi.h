#pragma once

namespace gx {
class Engine;
class GameObject;
class Transform;
class MainMenuManager;
}  // namespace gx

namespace gx::content {

// The quest window of the main menu (a panel of `root`, closed), its rows' rewards read from the
// asset "Quests". Its BACK button opens the menu's home panel.
GameObject* BuildQuestWindow(Engine& engine, Transform* root, MainMenuManager* menu);

// The two ad-paid offers of the main menu: the pop-up reward button with its handler and windows,
// and the plain reward button. Placed under `parent`, which is shown with the home panel.
void BuildRewardOffers(Engine& engine, Transform* parent);

// The scene's advert objects: every scene's banner switch, the banner holder in "Start" and the
// interstitial holder in "City".
void AddSceneAdverts(Engine& engine, int sceneIndex);

}  // namespace gx::content
