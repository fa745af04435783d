#include "game/flow/GX_SoundtrackManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Short tracks so that a test sees the rotation move on: the gameplay tracks last two seconds.
AudioClipPtr Track(const std::string& name, float seconds) {
    return AudioClip::Create(name, 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f));
}

class SoundtrackTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        nlohmann::json settings;
        std::ifstream(GX_SOURCE_DIR "/assets/Settings.json") >> settings;
        settings["mainMenuSoundtrack"] = "t/menu";
        settings["gameplaySoundtrack"] = {"t/a", "t/b", "t/c"};
        assets.Write("Settings", settings.dump());
        Resources::Register<AudioClip>("t/menu",
                                       [] { return std::const_pointer_cast<AudioClip>(Track("menu", 5)); });
        for (const char* name : {"t/a", "t/b", "t/c"})
            Resources::Register<AudioClip>(
                name, [name] { return std::const_pointer_cast<AudioClip>(Track(name, 2)); });
        auto withPlayer = [](Engine& e) {
            GameObject* music = e.CreateObject("Soundtrack");
            music->AddComponent<AudioSource>()->playOnAwake = false;
            music->AddComponent<GX_SoundtrackManager>();
        };
        engine->RegisterScene(0, "Start", withPlayer);
        engine->RegisterScene(1, "Dealer", [](Engine& e) { e.CreateObject("Stuff"); });
        engine->RegisterScene(2, "City", [](Engine& e) { e.CreateObject("Stuff"); });
        engine->LoadScene("Start");
        Frame();
    }
    AudioSource& source() { return *GX_SoundtrackManager::Instance->audioSource; }
    std::string playing() { return source().clip ? source().clip->name() : ""; }
    void Load(const char* scene) {
        engine->LoadScene(scene);
        Frame();
    }

    AssetDir assets;
};

TEST_F(SoundtrackTest, MenuThemeLoopsInStartAndGameplayTracksFollowASecondAfterAChange) {
    EXPECT_EQ(playing(), "menu");
    EXPECT_TRUE(source().loop);
    Load("City");
    Frames(30);
    EXPECT_EQ(playing(), "menu") << "the switch waits a second";
    Frames(40);
    EXPECT_NE(playing(), "menu");
    EXPECT_FALSE(source().loop);
    EXPECT_TRUE(source().isPlaying());
    Load("Start");
    Frames(70);
    EXPECT_EQ(playing(), "menu");
    EXPECT_TRUE(source().loop);
    Frames(400);
    EXPECT_EQ(playing(), "menu") << "no gameplay track follows the menu theme";
}

TEST_F(SoundtrackTest, RotationNeverPlaysATrackTwiceInARowAndTheDealerRotatesToo) {
    Load("Dealer");
    Frames(70);
    std::vector<std::string> heard{playing()};
    for (int i = 0; i < 1500; ++i) {
        Frame();
        if (playing() != heard.back()) heard.push_back(playing());
    }
    EXPECT_GE(heard.size(), 10u) << "a two-second track is followed by another";
    for (const std::string& track : heard) EXPECT_NE(track, "menu");
}

TEST_F(SoundtrackTest, GameplayToGameplayChangeCutsTheTrackForAnotherOne) {
    Load("City");
    Frames(70);
    const std::string before = playing();
    const float into = source().time();
    Load("City");
    Frames(70);
    EXPECT_NE(playing(), before);
    EXPECT_LT(source().time(), into + 0.5f);
}

TEST_F(SoundtrackTest, StartReloadedKeepsTheFirstPlayer) {
    GX_SoundtrackManager* first = GX_SoundtrackManager::Instance;
    Load("Start");
    Frames(3);
    EXPECT_EQ(GX_SoundtrackManager::Instance.get(), first);
    EXPECT_EQ(engine->FindObjectsOfType<GX_SoundtrackManager>().size(), 1u);
}

}  // namespace
}  // namespace gx::test
