#include "game/meta/Rewards.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/meta/PopUpRewardHandler.h"
#include "game/meta/RewardedAdHandler.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

class RewardsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads = &engine->System<AdNetwork>();
        ads->settings = {};
        ads->settings.loadDelay = 0.5f;
        ads->settings.rewardedLength = 2;
        ads->settings.rewardedCloseDelay = 1;
    }
    // The pop-up offer as the menu builds it: handler, button and windows.
    void BuildPopUp() {
        Engine::ConstructionScope scope(*engine);
        engine->CreateObject("Handler")->AddComponent<RewardedAdHandler>();
        GameObject* button = engine->CreateObject("PopUp");
        popUpButton = button->AddComponent<RectTransform>();
        success = engine->CreateObject("Success");
        success->SetActive(false);
        fail = engine->CreateObject("Fail");
        fail->SetActive(false);
        popUp = engine->CreateObject("PopUpHandler")->AddComponent<PopUpRewardHandler>();
        popUp->button = popUpButton;
        popUp->successWindow = success;
        popUp->failWindow = fail;
    }
    // Shows the current video and watches it for `seconds` before closing it.
    void Watch(double seconds, const std::function<void()>& show) {
        show();
        ASSERT_NE(ads->showing(), nullptr);
        engine->RunSeconds(seconds);
        ASSERT_TRUE(ads->Close());
        engine->RunFrames(3);
    }
    float PopUpScale() { return popUpButton->transform().localScale().x; }
    int Count() { return platform->prefs().GetInt(keys::kRewardedWatchCount, -1); }

    AdNetwork* ads = nullptr;
    RectTransform* popUpButton = nullptr;
    PopUpRewardHandler* popUp = nullptr;
    GameObject* success = nullptr;
    GameObject* fail = nullptr;
};

TEST_F(RewardsTest, TheFirstStartStoresTheCountAndThePopUpGrowsOnlyOnceAVideoIsReady) {
    BuildPopUp();
    Frame();
    EXPECT_EQ(Count(), 0);
    EXPECT_NE(RewardedAdHandler::rewardedAd(), nullptr);
    engine->RunSeconds(0.4);
    EXPECT_TRUE(popUpButton->gameObject().activeSelf());
    EXPECT_EQ(PopUpScale(), 0);
    engine->RunSeconds(1.5);
    EXPECT_FLOAT_EQ(PopUpScale(), 1);
}

TEST_F(RewardsTest, SevenRewardsArePaidAndNoEighth) {
    platform->prefs().SetInt(keys::kRewardedWatchCount, 5);
    // The next video loads after the shrink has ended: the pop-up must still be listening for it.
    ads->settings.loadDelay = 1.2f;
    BuildPopUp();
    engine->RunSeconds(2);
    const int start = GX_API::GetCurrency();
    for (int expected : {6, 7}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(RewardedAdHandler::rewardedAd() && RewardedAdHandler::rewardedAd()->IsLoaded());
        Watch(2.2, [this] { popUp->OnRewardedClicked(); });
        EXPECT_EQ(Count(), expected);
        EXPECT_TRUE(success->activeSelf());
        engine->RunSeconds(3);  // the pop-up shrinks, and grows again for the next video
        EXPECT_FLOAT_EQ(PopUpScale(), expected < 7 ? 1.f : 0.f);
    }
    EXPECT_EQ(GX_API::GetCurrency(), start + 2 * RewardedAdHandler::kRewardCoins);
    // At the limit nothing more is asked for, and a tap shows nothing.
    EXPECT_FALSE(RewardedAdHandler::rewardedAd() && RewardedAdHandler::rewardedAd()->IsLoaded());
    popUp->OnRewardedClicked();
    Frame();
    EXPECT_EQ(ads->showing(), nullptr);
}

TEST_F(RewardsTest, AtTheLimitNoVideoIsMadeAndThePopUpIsHiddenAtCreation) {
    platform->prefs().SetInt(keys::kRewardedWatchCount, 7);
    int limitRaised = 0;
    RewardedAdHandler::OnDailyRewardLimitAchieved.Subscribe([&] { ++limitRaised; });
    BuildPopUp();
    EXPECT_FALSE(popUpButton->gameObject().activeSelf());
    engine->RunSeconds(1);
    EXPECT_EQ(RewardedAdHandler::rewardedAd(), nullptr);
    EXPECT_EQ(limitRaised, 1);
}

TEST_F(RewardsTest, AVideoClosedEarlyOrNotShownPaysNothingAndThePopUpSaysSo) {
    BuildPopUp();
    engine->RunSeconds(2);
    const int start = GX_API::GetCurrency();
    Watch(1.2, [this] { popUp->OnRewardedClicked(); });
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(success->activeSelf());
    engine->RunSeconds(1);
    ads->settings.showFailure = 1;
    popUp->OnRewardedClicked();
    engine->RunFrames(2);
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_EQ(GX_API::GetCurrency(), start);
}

TEST_F(RewardsTest, ThePlainButtonPaysEveryVideoWatchedAndLoadsTheNextOnClose) {
    platform->prefs().SetInt(keys::kRewardedWatchCount, 7);  // the pop-up's limit is not this button's
    GameObject* button = engine->CreateObject("RewardButton");
    auto* rewards = button->AddComponent<Rewards>();
    GameObject* shown = engine->CreateObject("Success");
    shown->SetActive(false);
    rewards->SuccessReward = shown;
    engine->RunSeconds(1);
    const int start = GX_API::GetCurrency();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rewards->rewardAd->IsLoaded());
        rewards->PlayRewardAd();
        engine->RunSeconds(2.2);
        // Paid, but the video on screen is still the one it was.
        EXPECT_EQ(GX_API::GetCurrency(), start + i * Rewards::kRewardCoins);
        auto paid = rewards->rewardAd;
        ASSERT_TRUE(ads->Close());
        engine->RunFrames(2);
        EXPECT_NE(rewards->rewardAd, paid);
        EXPECT_TRUE(shown->activeSelf());
        engine->RunSeconds(1);
    }
    // A video that found no fill is asked for again by the next tap.
    ads->settings.fill = 0;
    rewards->PlayRewardAd();  // the loaded one
    engine->RunSeconds(1.2);
    ASSERT_TRUE(ads->Close());
    engine->RunSeconds(1);
    EXPECT_EQ(rewards->rewardAd->state(), AdObject::State::FailedToLoad);
    ads->settings.fill = 1;
    rewards->PlayRewardAd();
    EXPECT_EQ(ads->showing(), nullptr);
    engine->RunSeconds(1);
    EXPECT_TRUE(rewards->rewardAd->IsLoaded());
    EXPECT_EQ(Count(), 7);
}

}  // namespace
}  // namespace gx
