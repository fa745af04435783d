#include "game/vehicles/ShopPurchase.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/prefs/TempDir.h"
#include "support/EngineFixture.h"
#include "support/ShopSounds.h"

namespace gx::test {
namespace {

// The profile of a game that is killed just after its `dieAfter`-th write.
class DyingStore : public PrefsStore {
public:
    DyingStore(std::unique_ptr<SqlitePrefsStore> inner, int dieAfter)
        : inner_(std::move(inner)), left_(dieAfter) {}
    int GetInt(const std::string& k, int d) const override { return inner_->GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner_->GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner_->GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override { inner_->SetInt(k, v), Count(); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v), Count(); }
    void SetString(const std::string& k, const std::string& v) override { inner_->SetString(k, v), Count(); }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    bool Atomically(const std::function<void()>& change) override { return inner_->Atomically(change); }

private:
    void Count() {
        if (--left_ == 0) raise(SIGKILL);
    }
    std::unique_ptr<SqlitePrefsStore> inner_;
    int left_;
};

ShopPurchase Spoiler() {
    return ShopPurchase(5000, {{"PatrolSedan(Clone)Spoiler_3", 1}, {"PatrolSedan(Clone)SelectedSpoiler", 2}},
                        [] { Platform::Current().prefs().SetFloat("PatrolSedan(Clone)Paint", .5f); });
}
constexpr int kPurchaseWrites = 5;  // coins, spent total, two keys, the float

struct Profile {
    int coins, spent, owned, selected;
    float paint;
    bool operator==(const Profile&) const = default;
};
constexpr Profile kBefore{12000, 300, 0, -1, 0.f};
constexpr Profile kAfter{7000, 5300, 1, 2, .5f};

Profile Read(const PrefsStore& p) {
    return {p.GetInt(keys::kCurrency, -1), p.GetInt(keys::kSpentCoin, -1),
            p.GetInt("PatrolSedan(Clone)Spoiler_3", 0), p.GetInt("PatrolSedan(Clone)SelectedSpoiler", -1),
            p.GetFloat("PatrolSedan(Clone)Paint", 0.f)};
}

TEST(ShopPurchaseCrashTest, AKilledGameKeepsThePurchaseWholeOrNotAtAll) {
    for (int dieAfter = 1; dieAfter <= kPurchaseWrites + 1; ++dieAfter) {
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        {
            auto store = SqlitePrefsStore::Open(path, nullptr);
            ASSERT_NE(store, nullptr);
            store->SetInt(keys::kCurrency, kBefore.coins);
            store->SetInt(keys::kSpentCoin, kBefore.spent);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto platform = Platform::CreateHeadless();
            auto store = SqlitePrefsStore::Open(path, nullptr);
            if (!store) _exit(2);
            platform->SetPrefs(std::make_unique<DyingStore>(std::move(store), dieAfter));
            _exit(Spoiler().Buy() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_EQ(killed, dieAfter <= kPurchaseWrites) << "after write " << dieAfter;
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "after write " << dieAfter;
        }

        auto store = SqlitePrefsStore::Open(path, nullptr);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(Read(*store), killed ? kBefore : kAfter) << "after write " << dieAfter;
    }
}

class ShopPurchaseTest : public EngineFixture {};

TEST_F(ShopPurchaseTest, ShortOfCoinsRefusesWithSoundAndToastUnlessSilent) {
    ShopSounds sounds(*engine);
    Frame();
    for (bool silent : {false, true}) {
        platform->prefs().SetInt(keys::kCurrency, 4999);
        ShopPurchase purchase = Spoiler();
        if (silent) purchase.SilentRefusal();
        EXPECT_FALSE(purchase.Buy());
        EXPECT_EQ(sounds.Playing(), silent ? -1 : 24) << silent;
        EXPECT_EQ(sounds.Toast(), silent ? "" : "NOT ENOUGH COINS") << silent;
        EXPECT_EQ(Read(platform->prefs()), (Profile{4999, -1, 0, -1, 0.f})) << silent;
        sounds.Stop();
        sounds.ClearToast();
    }
}

TEST_F(ShopPurchaseTest, ExactCoinsBuyAndCountAsSpent) {
    platform->prefs().SetInt(keys::kCurrency, 5000);
    int raised = 0;
    GX_API::OnPlayerCoinsChanged.Subscribe([&] { ++raised; });
    EXPECT_TRUE(Spoiler().Buy());
    EXPECT_EQ(Read(platform->prefs()), (Profile{0, 5000, 1, 2, .5f}));
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace gx::test
