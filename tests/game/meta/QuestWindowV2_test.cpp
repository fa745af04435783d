#include "game/meta/QuestWindowV2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/MetaUi.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

class QuestWindowTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* toasts = engine->CreateObject("Toasts");
        informer = toasts->AddComponent<GX_UIInformer>();
        GameObject* label = engine->CreateObject("Text", &toasts->transform());
        informer->infoText = label->AddComponent<Text>();
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = content::BuildQuestWindow(*engine, &canvas->transform(), nullptr);
        window = panel->GetComponent<QuestWindowV2>();
        panel->SetActive(false);
        Frame();
    }
    PrefsStore& prefs() { return platform->prefs(); }
    void Open() {
        panel->SetActive(false);
        panel->SetActive(true);
    }
    QuestV2& row(int i) { return window->quests[static_cast<size_t>(i)]; }
    std::string Progress(int i) { return row(i).repeatTMP->text; }
    bool Claimable(int i) { return row(i).claim->activeSelf(); }
    bool Claimed(int i) { return row(i).claimed->activeSelf(); }
    std::string Toast() { return informer->infoText->text; }

    GX_UIInformer* informer = nullptr;
    GameObject* panel = nullptr;
    QuestWindowV2* window = nullptr;
};

TEST_F(QuestWindowTest, RowsShowTheirTextRewardAndProgressFromTheStore) {
    prefs().SetInt(keys::kPassedTCMissionNumber, 4);
    prefs().SetInt(keys::kPassedParkingMissionNumber, 3);
    prefs().SetInt(keys::kPassedChaseMissionNumber, 2);
    prefs().SetInt(keys::kBoughtCarNumber, 3);
    Open();
    EXPECT_EQ(row(4).descriptionTMP->text, "Complete 10 missions in single player mode   ");
    EXPECT_EQ(row(6).descriptionTMP->text, "Play a game in multiplayer free mode   ");
    EXPECT_EQ(row(8).rewardTMP->text, std::to_string(row(8).reward));
    EXPECT_GT(row(8).reward, 0);
    EXPECT_EQ(Progress(4), "9/10");
    EXPECT_EQ(Progress(5), "3/5");
    EXPECT_EQ(Progress(1), "0/1");
    EXPECT_FALSE(Claimable(4));
    EXPECT_TRUE(row(4).notClaimed->activeSelf());

    prefs().SetInt(keys::kPassedChaseMissionNumber, 3);  // the tenth pass
    Open();
    EXPECT_EQ(Progress(4), "10/10");
    EXPECT_TRUE(Claimable(4));
    EXPECT_FALSE(row(4).notClaimed->activeSelf());
    EXPECT_EQ(Progress(9), "10/20");
    EXPECT_EQ(Progress(10), "10/30");
    EXPECT_EQ(prefs().GetString(keys::kPassed10Mission), keys::kPassedMissionReached);
}

TEST_F(QuestWindowTest, CountersReachOnlyTheQuestsTheyPassed) {
    struct Case {
        int spent, bought;
        std::vector<int> claimable;
    };
    const Case cases[] = {
        {99999, 4, {}},        {100000, 5, {5, 11}},     {199999, 0, {11}},
        {250000, 0, {11, 12}}, {300000, 0, {7, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent);
        for (int i = 1; i <= 12; ++i)
            prefs().SetString(QuestWindowV2::Row(i).key, QuestWindowV2::Row(i).notYet);
        prefs().SetInt(keys::kSpentCoin, c.spent);
        prefs().SetInt(keys::kBoughtCarNumber, c.bought);
        Open();
        std::vector<int> claimable;
        for (int i = 1; i <= 12; ++i)
            if (Claimable(i)) claimable.push_back(i);
        EXPECT_EQ(claimable, c.claimable);
    }
}

TEST_F(QuestWindowTest, AClaimPaysAReachedQuestOnceAndRefusesEverythingElse) {
    prefs().SetString(keys::kChangeName, keys::kChangeNameReached);
    Open();
    const int before = GX_API::GetCurrency();
    const int reward = row(8).reward;
    EXPECT_TRUE(window->ClaimQuest(8));
    EXPECT_FALSE(window->ClaimQuest(8));  // a second press
    EXPECT_EQ(GX_API::GetCurrency(), before + reward);
    EXPECT_EQ(prefs().GetString(keys::kChangeName), keys::kQuestDone);
    EXPECT_TRUE(Claimed(8));
    EXPECT_FALSE(Claimable(8));
    EXPECT_EQ(row(8).background->sprite, window->backgroundComplete);

    // Unreached quests, and rows that are not quests, pay nothing and write nothing.
    for (int index : {4, 0, 13, -1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(window->ClaimQuest(index));
    }
    EXPECT_EQ(GX_API::GetCurrency(), before + reward);
    EXPECT_FALSE(prefs().HasKey(""));
    EXPECT_FALSE(prefs().HasKey(keys::kPassed10Mission));

    // "Done" is final: a new name and a new opening leave it claimed.
    prefs().SetInt(keys::kPassedTCMissionNumber, 40);
    prefs().SetString(keys::kPassed10Mission, keys::kQuestDone);
    Open();
    EXPECT_TRUE(Claimed(8));
    EXPECT_TRUE(Claimed(4));
    EXPECT_EQ(prefs().GetString(keys::kPassed10Mission), keys::kQuestDone);
}

TEST_F(QuestWindowTest, OpeningALinkReachesItsQuestAndShowsTheClaimAtOnce) {
    Open();
    window->RateUs();
    window->RateUsButton_Additional();
    auto* urls = dynamic_cast<HeadlessUrlOpener*>(&platform->urls());
    ASSERT_NE(urls, nullptr);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(prefs().GetString(keys::kRateUs), keys::kRateUsReached);
    EXPECT_TRUE(Claimable(2));
    ASSERT_TRUE(window->ClaimQuest(2));
    window->RateUs();
    window->RateUsButton_Additional();
    EXPECT_EQ(prefs().GetString(keys::kRateUs), keys::kQuestDone);
    EXPECT_FALSE(Claimable(2));
}

TEST_F(QuestWindowTest, AMissingPageSaysSoAndReachesNothing) {
    test::AssetDir assets;
    assets.Write("Settings", R"({"type": "GX_Settings", "socialPageUrl": ""})");
    Open();
    window->FollowUs();
    window->FollowUsButton_Additional();
    EXPECT_EQ(Toast(), "The page is not available");
    EXPECT_FALSE(prefs().HasKey(keys::kFollowUs));
    EXPECT_FALSE(Claimable(1));
}

TEST_F(QuestWindowTest, AClaimThatCannotBeSavedSaysSo) {
    platform->SetPrefs(std::make_unique<MemoryPrefsStore>("the profile is in use by another game"));
    prefs().SetString(keys::kChangeName, keys::kChangeNameReached);
    Open();
    EXPECT_FALSE(window->ClaimQuest(8));
    EXPECT_EQ(Toast(), "REWARD NOT SAVED");
}

}  // namespace
}  // namespace gx
