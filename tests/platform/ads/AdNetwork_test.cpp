#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"
#include "support/EngineFixture.h"

namespace gx {
namespace {

// Every event of one advert, with the frame it came in.
struct Recorder {
    std::vector<std::string> events;
    std::vector<int64_t> frames;
    Engine* engine = nullptr;
    void Add(const std::string& e) {
        events.push_back(e);
        frames.push_back(engine->time.frameCount);
    }
    void Watch(RewardedAd& ad) {
        WatchFullScreen(ad);
        ad.OnUserEarnedReward.Subscribe([this](Reward) { Add("reward"); });
    }
    void WatchFullScreen(FullScreenAd& ad) {
        ad.OnAdLoaded.Subscribe([this] { Add("loaded"); });
        ad.OnAdFailedToLoad.Subscribe([this](AdError e) { Add("failed to load: " + e.message); });
        ad.OnAdOpening.Subscribe([this] { Add("opening"); });
        ad.OnAdFailedToShow.Subscribe([this](AdError e) { Add("failed to show: " + e.message); });
        ad.OnAdClosed.Subscribe([this] { Add("closed"); });
    }
};

class AdNetworkTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads = &engine->System<AdNetwork>();
        ads->settings = {};
        ads->settings.loadDelay = 0.5f;
        ads->settings.rewardedLength = 3;
        ads->settings.rewardedCloseDelay = 1;
        ads->settings.interstitialLength = 2;
        ads->settings.interstitialCloseDelay = 1;
        recorder.engine = engine.get();
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = RewardedAd::Create(*ads, "unit");
        recorder.Watch(*ad);
        ad->LoadAd();
        engine->RunSeconds(0.6);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
    bool GameHeld() const {
        return engine->time.timeScale == 0 && platform->audio().paused() && platform->input().blocked();
    }
    bool GameFree() const {
        return engine->time.timeScale == 1 && !platform->audio().paused() && !platform->input().blocked();
    }

public:
    AdNetwork* ads = nullptr;
    Recorder recorder;
};

TEST_F(AdNetworkTest, LoadsAnswerAfterTheDelayAndTheirEventsComeAFrameLater) {
    struct Case {
        float fill;
        bool offline;
        std::string event;
    };
    for (const Case& c :
         {Case{1, false, "loaded"}, Case{0, false, "failed to load: no fill: no advert is available"},
          Case{1, true, "failed to load: no network connection"}}) {
        SCOPED_TRACE(c.event);
        ads->settings.fill = c.fill;
        ads->settings.offline = c.offline;
        recorder = {};
        recorder.engine = engine.get();
        auto ad = RewardedAd::Create(*ads, "unit");
        recorder.Watch(*ad);
        ad->LoadAd();
        engine->RunSeconds(0.45);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(ad->state(), AdObject::State::Loading);
        // The answer comes at the delay; its event one frame after it.
        int frames = 0;
        while (ad->state() == AdObject::State::Loading && frames++ < 30) Frame();
        int64_t answered = engine->time.frameCount;
        EXPECT_TRUE(recorder.events.empty());
        Frame();
        ASSERT_EQ(recorder.events, std::vector<std::string>{c.event});
        EXPECT_GT(recorder.frames[0], answered);
        EXPECT_EQ(ad->IsLoaded(), c.event == "loaded");
    }
}

TEST_F(AdNetworkTest, TheRewardIsEarnedOnlyByWatchingToTheEnd) {
    struct Case {
        double closeAt;
        bool closes;
        bool rewarded;
    };
    // Before the close delay the button is not up; between it and the end, closing pays nothing.
    for (const Case& c : {Case{0.5, false, false}, Case{1.5, true, false}, Case{3.2, true, true}}) {
        SCOPED_TRACE(c.closeAt);
        recorder = {};
        recorder.engine = engine.get();
        auto ad = LoadedRewarded();
        ad->Show();
        EXPECT_TRUE(GameHeld());
        engine->RunSeconds(c.closeAt);
        EXPECT_EQ(ads->Close(), c.closes);
        if (!c.closes) {
            engine->RunSeconds(1.0);
            ASSERT_TRUE(ads->Close());
        }
        engine->RunFrames(2);
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "reward"), c.rewarded ? 1 : 0);
        EXPECT_EQ(recorder.events.back(), "closed");
        EXPECT_TRUE(GameFree());
        EXPECT_FALSE(ad->IsLoaded());  // spent
    }
}

TEST_F(AdNetworkTest, FailingShowsSayWhyAndNeverHoldTheGame) {
    struct Case {
        const char* name;
        bool load;
        float showFailure;
        std::string event;
    };
    for (const Case& c : {Case{"not loaded", false, 0, "failed to show: the advert is not loaded"},
                          Case{"failed", true, 1, "failed to show: the advert could not be shown"}}) {
        SCOPED_TRACE(c.name);
        recorder = {};
        recorder.engine = engine.get();
        ads->settings.showFailure = c.showFailure;
        auto ad = c.load ? LoadedRewarded() : RewardedAd::Create(*ads, "unit");
        if (!c.load) recorder.Watch(*ad);
        recorder.events.clear();
        ad->Show();
        EXPECT_EQ(ads->showing(), nullptr);
        EXPECT_TRUE(GameFree());
        engine->RunFrames(2);
        EXPECT_EQ(recorder.events, std::vector<std::string>{c.event});
    }
}

// Whatever the listeners do while the advert is up, or whoever drops it, the game comes back as it was.
TEST_F(AdNetworkTest, TheGameIsHeldWhileAnAdvertIsUpAndAlwaysGivenBack) {
    struct Case {
        const char* name;
        std::function<void(AdNetworkTest&, std::shared_ptr<RewardedAd>&)> during;
    };
    const std::vector<Case> cases = {
        {"closed", [](AdNetworkTest& t, auto&) { ASSERT_TRUE(t.ads->Close()); }},
        {"dropped", [](AdNetworkTest&, auto& ad) { ad.reset(); }},
        {"destroyed", [](AdNetworkTest&, auto& ad) { ad->Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = LoadedRewarded();
        // A listener that pauses and throws, and one that tries to resume the game early.
        ad->OnAdOpening.Subscribe([this] {
            engine->time.timeScale = 0.25f;
            platform->audio().SetPaused(false);
            throw std::runtime_error("listener failure");
        });
        ad->OnUserEarnedReward.Subscribe([this](Reward) {
            platform->input().SetBlocked(false);
            engine->time.timeScale = 1;
        });
        ad->OnAdClosed.Subscribe([]() { throw std::runtime_error("closed listener failure"); });
        ad->Show();
        for (int i = 0; i < 240; ++i) {
            Frame();
            ASSERT_TRUE(GameHeld()) << "frame " << i;
        }
        c.during(*this, ad);
        EXPECT_TRUE(GameFree());
        engine->RunFrames(3);
        EXPECT_TRUE(GameFree());
        EXPECT_EQ(ads->showing(), nullptr);
    }
}

TEST_F(AdNetworkTest, AGamePausedBeforeTheAdvertStaysPausedAfterIt) {
    engine->time.timeScale = 0;
    platform->audio().SetPaused(true);
    auto ad = LoadedRewarded();
    ad->Show();
    engine->RunSeconds(1.5);
    ASSERT_TRUE(ads->Close());
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_TRUE(platform->audio().paused());
    EXPECT_FALSE(platform->input().blocked());
}

TEST_F(AdNetworkTest, TheAdvertCanvasKeepsTheGamesButtonsFromBeingPressed) {
    GameObject* canvas = engine->CreateObject("Menu");
    canvas->AddComponent<Canvas>()->sortOrder = 10;
    GameObject* play = engine->CreateObject("Play", &canvas->transform());
    play->AddComponent<RectTransform>();
    play->AddComponent<Image>();
    int pressed = 0;
    play->AddComponent<Button>()->onClick.Subscribe([&] { ++pressed; });

    auto ad = LoadedRewarded();
    ad->Show();
    engine->RunSeconds(1.5);
    EXPECT_NE(UiQuery::Press(*engine, "Menu/Play"), "");
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(UiQuery::Press(*engine, "AdvertCanvas/CloseButton"), "");
    EXPECT_EQ(ads->showing(), nullptr);
    EXPECT_EQ(UiQuery::Press(*engine, "Menu/Play"), "");
    EXPECT_EQ(pressed, 1);
}

TEST_F(AdNetworkTest, TheBannerIsDrawnOnlyWhileLoadedAndShown) {
    auto banner = BannerView::Create(*ads, "banner");
    banner->Hide();
    banner->LoadAd();
    engine->RunSeconds(1);
    EXPECT_FALSE(ads->bannerDrawn());
    banner->Show();
    Frame();
    EXPECT_TRUE(ads->bannerDrawn());
    banner->Hide();
    Frame();
    EXPECT_FALSE(ads->bannerDrawn());

    ads->settings.fill = 0;
    auto unfilled = BannerView::Create(*ads, "banner");
    unfilled->LoadAd();
    unfilled->Show();
    engine->RunSeconds(1);
    EXPECT_FALSE(ads->bannerDrawn());
}

TEST_F(AdNetworkTest, SettingsOutOfRangeAreRefused) {
    std::string error;
    EXPECT_TRUE(
        AdNetworkSettings::FromJson(nlohmann::json::parse(R"({"fill": 0.5, "loadDelay": 0})"), error));
    for (const char* text : {R"({"fill": 2})", R"({"loadDelay": -1})", R"({"showFailure": "often"})",
                             R"({"houseAdverts": [{"title": "A", "color": [1]}]})"}) {
        SCOPED_TRACE(text);
        error.clear();
        EXPECT_FALSE(AdNetworkSettings::FromJson(nlohmann::json::parse(text), error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace gx
