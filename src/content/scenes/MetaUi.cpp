#include "content/scenes/MetaUi.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/SceneIndex.h"
#include "game/meta/BannerAdsNew.h"
#include "game/meta/PopUpRewardHandler.h"
#include "game/meta/QuestWindowV2.h"
#include "game/meta/Reklam.h"
#include "game/meta/RewardedAdHandler.h"
#include "game/meta/Rewards.h"
#include "game/meta/ShowAd.h"
#include "game/profile/GX_API.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;

constexpr float kRowHeight = 118;
constexpr float kRowGap = 10;
constexpr const char* kRowSprite = "ui/quest_row";
constexpr const char* kCompleteSprite = "ui/quest_complete";

// The authored rewards of the quest rows, row 0 first.
struct QuestRewards {
    static constexpr const char* kAssetType = "QuestRewards";
    std::vector<int> rewards;
    static std::optional<QuestRewards> FromJson(const nlohmann::json& j, std::string& error) {
        QuestRewards r;
        if (!json::Field(j, "rewards", r.rewards, error)) return std::nullopt;
        return r;
    }
};

int RewardOf(int row) {
    auto asset = Resources::Load<QuestRewards>("Quests");
    if (!asset || row >= static_cast<int>(asset->rewards.size())) return 0;
    return std::max(0, asset->rewards[static_cast<size_t>(row)]);
}

// A row's background: a vertical gradient from `top` to `bottom`.
void RegisterRowSprite(SpriteAtlas& atlas, const char* name, Color top, Color bottom) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    std::vector<std::uint8_t> rgba;
    for (Color c : {top, bottom})
        for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(byte(v));
    atlas.SetTexture(name, 1, 2, std::move(rgba));
}

Text* Label(Engine& engine, const std::string& name, Transform* parent, Place place, const std::string& text,
            int size, Color color, TextAnchor alignment) {
    Text* label = MakeLabel(engine, name, parent, place, text, size, color);
    label->alignment = alignment;
    return label;
}

void BuildQuestRow(Engine& engine, Transform* content, QuestWindowV2* window, int index) {
    const QuestWindowV2::Definition& q = QuestWindowV2::Row(index);
    float y = -kRowGap - (index - 1) * (kRowHeight + kRowGap);
    GameObject* row = MakePanel(engine, "Quest" + std::to_string(index), content,
                                {{0.5f, 1}, {0, y}, {1340, kRowHeight}}, Color::White());
    Transform* r = &row->transform();
    QuestV2& quest = window->quests[static_cast<size_t>(index)];
    quest.background = row->GetComponent<Image>();
    quest.background->sprite = kRowSprite;
    quest.reward = RewardOf(index);
    // Left to right: the link or goal badge, the text and progress, the reward, the claim.
    quest.descriptionTMP = Label(engine, "Description", r, {{0, 0.5f}, {210, 18}, {690, 56}}, "",
                                 kFontCaption, Color::White(), TextAnchor::MiddleLeft);
    quest.repeatTMP = Label(engine, "Progress", r, {{0, 0.5f}, {210, -28}, {690, 40}}, "", kFontCaption,
                            kTextDim, TextAnchor::MiddleLeft);
    quest.rewardTMP = Label(engine, "Reward", r, {{1, 0.5f}, {-250, 12}, {170, 56}}, "", kFontLead, kGold,
                            TextAnchor::MiddleCenter);
    Label(engine, "RewardCaption", r, {{1, 0.5f}, {-250, -30}, {170, 36}}, "COINS", kFontSmall, kGold,
          TextAnchor::MiddleCenter);

    GameObject* notClaimed = MakePanel(engine, "NotClaimed", r, {{1, 0.5f}, {-20, 0}, {220, 76}}, kLocked);
    Label(engine, "Text", &notClaimed->transform(), Place::Fill(), "IN PROGRESS", kFontCaption, kTextDim,
          TextAnchor::MiddleCenter);
    quest.notClaimed = notClaimed;
    Button* claim = MakeButton(engine, "ClaimButton", r, {{1, 0.5f}, {-20, 0}, {220, 76}}, "CLAIM", kConfirm);
    Ref<QuestWindowV2> owner = window;
    claim->onClick.Subscribe([owner, index] {
        if (QuestWindowV2* w = owner.get()) w->ClaimQuest(index);
    });
    quest.claim = &claim->gameObject();
    GameObject* claimed = MakePanel(engine, "Claimed", r, {{1, 0.5f}, {-20, 0}, {220, 76}}, {0, 0, 0, 0});
    Label(engine, "Text", &claimed->transform(), Place::Fill(), "CLAIMED", kFontBody, kGold,
          TextAnchor::MiddleCenter);
    quest.claimed = claimed;

    // Rows 1-3 are reached by opening their page.
    using Handler = void (QuestWindowV2::*)();
    struct Link {
        Handler open, additional;
    };
    static const Link links[] = {{&QuestWindowV2::FollowUs, &QuestWindowV2::FollowUsButton_Additional},
                                 {&QuestWindowV2::RateUs, &QuestWindowV2::RateUsButton_Additional},
                                 {&QuestWindowV2::MoreGames, &QuestWindowV2::MoreGamesButton_Additional}};
    if (index >= 1 && index <= 3) {
        Button* open = MakeButton(engine, "LinkButton", r, {{0, 0.5f}, {20, 0}, {170, 76}}, "OPEN", kPrimary);
        open->onClick.Subscribe(window, links[index - 1].open);
        open->onClick.Subscribe(window, links[index - 1].additional);
    } else {
        Label(engine, "Goal", r, {{0, 0.5f}, {20, 0}, {170, 76}}, q.showsCount ? "GOAL" : "TASK",
              kFontCaption, kTextDim, TextAnchor::MiddleCenter);
    }
}

}  // namespace

GameObject* BuildQuestWindow(Engine& engine, Transform* root, MainMenuManager* menu) {
    GameObject* panel = MakePanel(engine, "QuestsPanel", root, {{0.5f, 0.5f}, {0, -20}, {1460, 960}}, kPanel);
    Transform* p = &panel->transform();
    auto* window = panel->AddComponent<QuestWindowV2>();
    RegisterRowSprite(engine.platform().sprites(), kRowSprite, kLine, {0.07f, 0.1f, 0.2f, 1});
    RegisterRowSprite(engine.platform().sprites(), kCompleteSprite, {0.18f, 0.42f, 0.26f, 1}, kLineDone);
    window->backgroundComplete = kCompleteSprite;
    Label(engine, "Title", p, {{0.5f, 1}, {0, -60}, {1300, 90}}, "QUESTS", kFontTitle, Color::White(),
          TextAnchor::MiddleCenter);
    // Row 0: the list's heading, authored here rather than drawn by the window.
    Label(engine, "Quest0", p, {{0.5f, 1}, {0, -125}, {1300, 44}}, "Reach a goal, then claim its coins.",
          kFontCaption, kTextDim, TextAnchor::MiddleCenter);

    GameObject* content =
        MakeScrollList(engine, "QuestList", p, {{0.5f, 0.5f}, {0, 5}, {1380, 650}}, kInset).content;
    auto* contentRect = content->GetComponent<RectTransform>();
    contentRect->sizeDelta = {0, QuestWindowV2::kLastQuest * (kRowHeight + kRowGap) + kRowGap};
    window->scrollPanel = contentRect;
    for (int i = QuestWindowV2::kFirstQuest; i <= QuestWindowV2::kLastQuest; ++i)
        BuildQuestRow(engine, &content->transform(), window, i);

    Button* back = MakeButton(engine, "BackButton", p, {{0.5f, 0}, {0, 30}, {360, 90}}, "BACK", kDanger);
    back->onClick.Subscribe([m = Ref<MainMenuManager>(menu)] {
        if (MainMenuManager* mm = m.get()) mm->OpenPanel(MainMenuManager::kHomePanel);
    });
    return panel;
}

void BuildRewardOffers(Engine& engine, Transform* parent) {
    GameObject* offers = engine.CreateObject("RewardOffers", parent);
    Transform* o = &offers->transform();
    auto* corner = offers->AddComponent<RectTransform>();  // a point: the parent's lower right corner
    corner->SetAnchorPoint({1, 0});
    corner->sizeDelta = {0, 0};

    engine.CreateObject("RewardedAdHandler", o)->AddComponent<RewardedAdHandler>();

    Button* video = MakeButton(engine, "RewardVideoButton", o, {{1, 0}, {-40, -220}, {400, 90}},
                               "WATCH VIDEO  +10000", kPrimary);
    auto* rewards = video->gameObject().AddComponent<Rewards>();
    video->onClick.Subscribe(rewards, &Rewards::PlayRewardAd);
    GameObject* success = MakePanel(engine, "RewardSuccess", o, {{1, 0}, {-40, -300}, {400, 70}}, kConfirm);
    Label(engine, "Text", &success->transform(), Place::Fill(), "+10000 COINS", kFontBody, Color::White(),
          TextAnchor::MiddleCenter);
    success->SetActive(false);
    rewards->SuccessReward = success;

    Button* popUp = MakeButton(engine, "PopUpRewardButton", o, {{1, 0}, {-40, -450}, {400, 110}},
                               "FREE  +20000", kSpecial);
    popUp->GetComponentInChildren<Text>()->fontSize = kFontHeading;
    GameObject* popUpSuccess =
        MakePanel(engine, "PopUpSuccess", o, {{1, 0}, {-40, -530}, {400, 70}}, kConfirm);
    Label(engine, "Text", &popUpSuccess->transform(), Place::Fill(), "+20000 COINS", kFontBody,
          Color::White(), TextAnchor::MiddleCenter);
    popUpSuccess->SetActive(false);
    GameObject* popUpFail = MakePanel(engine, "PopUpFail", o, {{1, 0}, {-40, -530}, {400, 70}}, kDanger);
    Label(engine, "Text", &popUpFail->transform(), Place::Fill(), "VIDEO NOT AVAILABLE", kFontCaption,
          Color::White(), TextAnchor::MiddleCenter);
    popUpFail->SetActive(false);
    // The handler reads the button at creation, so it is added once the button is wired.
    auto* handler = engine.CreateObject("PopUpRewardHandler", o);
    auto* popUpHandler = handler->AddComponent<PopUpRewardHandler>();
    popUpHandler->button = popUp->GetComponent<RectTransform>();
    popUpHandler->successWindow = popUpSuccess;
    popUpHandler->failWindow = popUpFail;
    popUp->onClick.Subscribe(popUpHandler, &PopUpRewardHandler::OnRewardedClicked);
}

void AddSceneAdverts(Engine& engine, int sceneIndex) {
    if (sceneIndex == scenes::kStart) {
        GameObject* holder = engine.CreateObject("BannerAds");
        holder->SetTag(BannerAdsNew::kTag);
        holder->AddComponent<BannerAdsNew>();
    }
    if (sceneIndex == scenes::kCity) {
        GameObject* interstitial = engine.CreateObject("InterstitialAds");
        interstitial->SetTag(Reklam::kTag);
        interstitial->AddComponent<Reklam>();
    }
    engine.CreateObject("ShowAd")->AddComponent<ShowAd>();
}

}  // namespace gx::content
