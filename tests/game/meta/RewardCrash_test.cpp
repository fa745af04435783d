// A reward's coins and its record ("Done", the watch count) are saved together: a game killed in
// the middle of saving them, on the real SQLite profile, keeps neither, and the reward can still be
// had exactly once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "content/scenes/MetaUi.h"
#include "game/meta/QuestWindowV2.h"
#include "game/meta/RewardedAdHandler.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/ui/Canvas.h"

namespace gx {
namespace {

namespace fs = std::filesystem;

constexpr int kStartCoins = 5000;
constexpr int kStartCount = 3;

// Dies, as a game would in a power cut, right after the store took the write of one key.
class DyingStore final : public PrefsStore {
public:
    DyingStore(std::unique_ptr<PrefsStore> inner, std::string key)
        : inner_(std::move(inner)), key_(std::move(key)) {}
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_->GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override {
        inner_->SetInt(k, v);
        DieAt(k);
    }
    void SetFloat(const std::string& k, float v) override {
        inner_->SetFloat(k, v);
        DieAt(k);
    }
    void SetString(const std::string& k, const std::string& v) override {
        inner_->SetString(k, v);
        DieAt(k);
    }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    bool Atomically(const std::function<void()>& change) override { return inner_->Atomically(change); }

private:
    void DieAt(const std::string& k) const {
        if (k == key_) ::raise(SIGKILL);
    }
    std::unique_ptr<PrefsStore> inner_;
    std::string key_;
};

enum class Payment { QuestClaim, PopUpReward };

struct Game {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
    QuestWindowV2* window = nullptr;

    explicit Game(std::unique_ptr<PrefsStore> store) {
        Statics::ResetAll();
        platform = Platform::CreateHeadless();
        platform->SetPrefs(std::move(store));
        engine = std::make_unique<Engine>(*platform);
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        window =
            content::BuildQuestWindow(*engine, &canvas->transform(), nullptr)->GetComponent<QuestWindowV2>();
    }
    ~Game() {
        engine.reset();
        platform.reset();
        Statics::ResetAll();
    }
    void Pay(Payment payment) {
        if (payment == Payment::QuestClaim) {
            window->ClaimQuest(8);
            return;
        }
        AdNetwork& ads = engine->System<AdNetwork>();
        ads.settings.loadDelay = 0.1f;
        ads.settings.rewardedLength = 1;
        ads.settings.fill = 1;
        ads.settings.showFailure = 0;
        engine->CreateObject("Handler")->AddComponent<RewardedAdHandler>();
        engine->RunSeconds(0.5);
        RewardedAdHandler::Instance->ShowRewarded();
        engine->RunSeconds(1.5);
    }
};

class RewardCrashTest : public ::testing::TestWithParam<std::tuple<Payment, const char*>> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("gx-reward-crash-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.sqlite").string();
        auto store = SqlitePrefsStore::Open(path_, nullptr);
        ASSERT_NE(store, nullptr);
        store->SetInt(keys::kCurrency, kStartCoins);
        store->SetString(keys::kChangeName, keys::kChangeNameReached);
        store->SetInt(keys::kRewardedWatchCount, kStartCount);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::unique_ptr<SqlitePrefsStore> Reopen() {
        auto store = SqlitePrefsStore::Open(path_, nullptr);
        EXPECT_NE(store, nullptr);
        return store;
    }

    fs::path dir_;
    std::string path_;
};

TEST_P(RewardCrashTest, AGameKilledWhileSavingAPaymentKeepsNeitherHalf) {
    auto [payment, dieAt] = GetParam();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(path_, nullptr);
        if (!store) _exit(2);
        Game game(std::make_unique<DyingStore>(std::move(store), dieAt));
        game.Pay(payment);
        _exit(3);  // the payment never wrote the key it should have died at
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    {
        auto store = Reopen();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt(keys::kCurrency, -1), kStartCoins);
        EXPECT_EQ(store->GetString(keys::kChangeName, ""), keys::kChangeNameReached);
        EXPECT_EQ(store->GetInt(keys::kRewardedWatchCount, -1), kStartCount);
    }
    if (payment != Payment::QuestClaim) return;
    // After the restart the quest is still there to claim, and pays once.
    Game game(Reopen());
    const int reward = game.window->quests[8].reward;
    EXPECT_TRUE(game.window->ClaimQuest(8));
    EXPECT_FALSE(game.window->ClaimQuest(8));
    EXPECT_EQ(GX_API::GetCurrency(), kStartCoins + reward);
    EXPECT_EQ(game.platform->prefs().GetString(keys::kChangeName, ""), keys::kQuestDone);
}

INSTANTIATE_TEST_SUITE_P(Writes, RewardCrashTest,
                         ::testing::Values(std::make_tuple(Payment::QuestClaim, keys::kCurrency),
                                           std::make_tuple(Payment::QuestClaim, keys::kChangeName),
                                           std::make_tuple(Payment::PopUpReward, keys::kRewardedWatchCount),
                                           std::make_tuple(Payment::PopUpReward, keys::kCurrency)));

}  // namespace
}  // namespace gx
