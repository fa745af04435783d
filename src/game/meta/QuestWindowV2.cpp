#include "game/meta/QuestWindowV2.h"

#include <algorithm>
#include <cstdint>

#include "game/meta/MetaToast.h"
#include "game/meta/QuestManagerV2.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

using Q = QuestManagerV2;
using Counter = QuestWindowV2::Counter;

// Descriptions go to the rows exactly as they stand, trailing spaces included.
const QuestWindowV2::Definition kRows[QuestWindowV2::kRowCount] = {
    {"", "", "", ""},
    {"Follow us on instagram", Q::FollowUs, keys::kFollowUsNotYet, keys::kFollowUsReached},
    {"Rate the app", Q::RateUs, keys::kRateUsNotYet, keys::kRateUsReached},
    {"See more games", Q::MoreGames, keys::kMoreGamesNotYet, keys::kMoreGamesReached},
    {"Complete 10 missions in single player mode   ", Q::Passed10Mission, keys::kPassedMissionNotYet,
     keys::kPassedMissionReached, Counter::PassedMissions, 10, true},
    {"Buy 5 vehicle", Q::Bought5Car, keys::kBought5CarNotYet, keys::kBought5CarReached, Counter::BoughtCars,
     5, true},
    {"Play a game in multiplayer free mode   ", Q::LoginMPFreeMode, keys::kLoginMPFreeModeNotYet,
     keys::kLoginMPFreeModeReached},
    {"Spend 300.000 coins", Q::Spent300000Coin, keys::kSpentCoinNotYet, keys::kSpentCoinReached,
     Counter::SpentCoins, 300000},
    {"Change player name", Q::ChangeName, keys::kChangeNameNotYet, keys::kChangeNameReached},
    {"Complete 20 missions in single player mode   ", Q::Passed20Mission, keys::kPassedMissionNotYet,
     keys::kPassedMissionReached, Counter::PassedMissions, 20, true},
    {"Complete 30 missions in single player mode   ", Q::Passed30Mission, keys::kPassedMissionNotYet,
     keys::kPassedMissionReached, Counter::PassedMissions, 30, true},
    {"Spend 100.000 coins", Q::Spent100000Coin, keys::kSpentCoinNotYet, keys::kSpentCoinReached,
     Counter::SpentCoins, 100000},
    {"Spend 200.000 coins", Q::Spent200000Coin, keys::kSpentCoinNotYet, keys::kSpentCoinReached,
     Counter::SpentCoins, 200000},
};

// The order of the threshold pass.
constexpr int kCountedRows[] = {4, 9, 10, 5, 11, 12, 7};

constexpr int kRowFollowUs = 1, kRowRateUs = 2, kRowMoreGames = 3;

PrefsStore& Prefs() { return Platform::Current().prefs(); }

int CounterValue(Counter counter) {
    switch (counter) {
        case Counter::PassedMissions:
            return QuestWindowV2::TotalPassedMissions();
        case Counter::BoughtCars:
            return Prefs().GetInt(Q::BoughtCarNumber, keys::kCounterDefault);
        case Counter::SpentCoins:
            return Prefs().GetInt(Q::SpentCoin, keys::kSpentCoinDefault);
        case Counter::None:
            break;
    }
    return 0;
}

void SetShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

bool IsQuestRow(int index) {
    return index >= QuestWindowV2::kFirstQuest && index <= QuestWindowV2::kLastQuest;
}

}  // namespace

const QuestWindowV2::Definition& QuestWindowV2::Row(int index) {
    return kRows[IsQuestRow(index) ? index : 0];
}

int QuestWindowV2::TotalPassedMissions() {
    // Saturating: three corrupt counters must not wrap round to a small number.
    long long total =
        static_cast<long long>(Prefs().GetInt(Q::PassedTCMissionNumber, keys::kCounterDefault)) +
        Prefs().GetInt(Q::PassedParkingMissionNumber, keys::kCounterDefault) +
        Prefs().GetInt(Q::PassedChaseMissionNumber, keys::kCounterDefault);
    return static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

void QuestWindowV2::ReachCountedQuests() {
    for (int row : kCountedRows) {
        const Definition& q = kRows[row];
        if (Prefs().GetString(q.key, q.notYet) == keys::kQuestDone) continue;
        if (CounterValue(q.counter) >= q.threshold && Prefs().GetString(q.key, q.notYet) != q.reached)
            Prefs().SetString(q.key, q.reached);
    }
}

void QuestWindowV2::OnEnable() {
    if (RectTransform* panel = scrollPanel.get())
        panel->anchoredPosition.y = 0;  // the list opens at its start
    ReachCountedQuests();
    DrawRows();
}

void QuestWindowV2::DrawRows() {
    for (int i = kFirstQuest; i <= kLastQuest; ++i) DrawRow(i);
}

void QuestWindowV2::DrawRow(int index) {
    const Definition& q = kRows[index];
    QuestV2& row = quests[static_cast<size_t>(index)];
    std::string state = Prefs().GetString(q.key, q.notYet);
    bool done = state == keys::kQuestDone;
    bool reached = done || state == q.reached;
    if (Text* t = row.descriptionTMP.get()) t->text = q.description;
    if (Text* t = row.rewardTMP.get()) t->text = std::to_string(row.reward);
    if (Text* t = row.repeatTMP.get()) {
        std::string goal = q.showsCount ? std::to_string(q.threshold) : "1";
        std::string now = reached ? goal : q.showsCount ? std::to_string(CounterValue(q.counter)) : "0";
        t->text = now + "/" + goal;
    }
    SetShown(row.notClaimed, !reached);
    SetShown(row.claim, reached && !done);
    SetShown(row.claimed, done);
    if (Image* background = row.background.get(); background && done) background->sprite = backgroundComplete;
}

bool QuestWindowV2::ClaimQuest(int index) {
    if (!IsQuestRow(index)) {
        Log::Warning("quests: no quest on row ", index, "; nothing claimed");
        return false;
    }
    const Definition& q = kRows[index];
    int reward = quests[static_cast<size_t>(index)].reward;
    PrefsStore& prefs = Prefs();
    bool paid = false;
    // Checked, paid and marked in one transaction: a second press finds "Done", and a crash
    // leaves either both writes or neither.
    bool saved = meta::SaveTogether([&] {
        if (prefs.GetString(q.key, q.notYet) != q.reached) return;
        GX_API::AddCurrency(reward);
        prefs.SetString(q.key, keys::kQuestDone);
        paid = true;
    });
    if (paid && !saved) meta::Toast(meta::kNotSaved);
    if (!paid)
        Log::Info("quests: row ", index, " is not ready to claim (", prefs.GetString(q.key, q.notYet), ")");
    DrawRow(index);
    return paid && saved;
}

bool QuestWindowV2::OpenLink(const std::string& url, const char* key, const char* reached) {
    if (url.empty()) {
        meta::Toast("The page is not available");
        return false;
    }
    Platform::Current().urls().Open(url);
    if (Prefs().GetString(key, "") != keys::kQuestDone) Prefs().SetString(key, reached);
    return true;
}

namespace {
const GX_Settings& Settings() {
    static const GX_Settings fallback;
    auto s = GX_Settings::Instance();
    return s ? *s : fallback;
}
}  // namespace

void QuestWindowV2::FollowUs() { OpenLink(Settings().socialPageUrl, Q::FollowUs, keys::kFollowUsReached); }
void QuestWindowV2::RateUs() { OpenLink(Settings().storePageUrl, Q::RateUs, keys::kRateUsReached); }
void QuestWindowV2::MoreGames() {
    OpenLink(Settings().developerPageUrl, Q::MoreGames, keys::kMoreGamesReached);
}

void QuestWindowV2::ShowClaimNow(int index) {
    const Definition& q = kRows[index];
    std::string state = Prefs().GetString(q.key, q.notYet);
    if (state == keys::kQuestDone || state != q.reached) return;  // a page that did not open reached nothing
    QuestV2& row = quests[static_cast<size_t>(index)];
    SetShown(row.notClaimed, false);
    SetShown(row.claim, true);
    SetShown(row.claimed, false);
}

void QuestWindowV2::FollowUsButton_Additional() { ShowClaimNow(kRowFollowUs); }
void QuestWindowV2::RateUsButton_Additional() { ShowClaimNow(kRowRateUs); }
void QuestWindowV2::MoreGamesButton_Additional() { ShowClaimNow(kRowMoreGames); }

}  // namespace gx
