#include "game/meta/Reklam.h"

#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

class ReklamTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads = &engine->System<AdNetwork>();
        ads->settings = {};
        ads->settings.loadDelay = 0.5f;
        ads->settings.interstitialLength = 2;
        ads->settings.interstitialCloseDelay = 1;
    }
    Reklam* AddHolder() {
        GameObject* o = engine->CreateObject("Interstitial");
        o->SetTag(Reklam::kTag);
        return o->AddComponent<Reklam>();
    }
    AdNetwork* ads = nullptr;
};

TEST_F(ReklamTest, EveryFallShowsTheInterstitialOnceANewOneHasLoaded) {
    Reklam* holder = AddHolder();
    engine->RunSeconds(1);
    for (int fall = 1; fall <= 2; ++fall) {
        SCOPED_TRACE(fall);
        Reklam::ShowInterstitial(*engine);
        ASSERT_NE(ads->showing(), nullptr);
        EXPECT_EQ(engine->time.timeScale, 0);
        engine->RunSeconds(1.2);
        ASSERT_TRUE(ads->Close());
        engine->RunFrames(2);
        EXPECT_EQ(engine->time.timeScale, 1);
        // A fall at once finds the replacement still loading: nothing shows, and it stays usable.
        Reklam::ShowInterstitial(*engine);
        EXPECT_EQ(ads->showing(), nullptr);
        engine->RunSeconds(1);
        ASSERT_TRUE(holder->interstitial && holder->interstitial->IsLoaded());
    }
}

TEST_F(ReklamTest, OfflineAtStartMakesNoInterstitialAndFallsShowNothing) {
    ads->settings.offline = true;
    Reklam* holder = AddHolder();
    engine->RunSeconds(1);
    EXPECT_EQ(holder->interstitial, nullptr);
    ads->settings.offline = false;
    Reklam::ShowInterstitial(*engine);
    engine->RunFrames(2);
    EXPECT_EQ(ads->showing(), nullptr);
}

TEST_F(ReklamTest, AFallInASceneWithoutAHolderDoesNothing) {
    Reklam::ShowInterstitial(*engine);
    engine->RunFrames(2);
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_EQ(engine->time.timeScale, 1);
}

}  // namespace
}  // namespace gx
