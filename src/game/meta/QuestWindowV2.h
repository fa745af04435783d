#pragma once

#include <array>
#include <string>

#include "game/meta/QuestV2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class RectTransform;

// The quest list of the main menu. Each quest is a string key that goes from its not-yet word to its
// reached word (written by whoever reaches it, or by the threshold pass here) and to "Done" when the
// reward is claimed:
//
//   not-yet --reached--> reached --ClaimQuest--> "Done"  (final)
//
// Every opening rebuilds the rows from the store. A claim pays only a reached quest, and pays it in
// the same store transaction that writes "Done", so a second press or a crash between the two never
// pays twice and never loses the reward.
class QuestWindowV2 : public Component {
public:
    static constexpr int kRowCount = 13;  // row 0 is authored decoration; rows 1-12 are the quests
    static constexpr int kFirstQuest = 1;
    static constexpr int kLastQuest = 12;

    // The fixed meaning of a quest row.
    enum class Counter { None, PassedMissions, BoughtCars, SpentCoins };
    struct Definition {
        const char* description;
        const char* key;
        const char* notYet;
        const char* reached;
        Counter counter = Counter::None;  // reached by the threshold pass when it gets to `threshold`
        int threshold = 0;
        bool showsCount = false;  // progress "n/threshold" rather than "0/1"
    };
    static const Definition& Row(int index);  // 1..12
    // Passed missions of every mode together.
    static int TotalPassedMissions();
    // The threshold pass: stores the reached word of every counted quest whose counter got there.
    static void ReachCountedQuests();

    Ref<RectTransform> scrollPanel;
    std::array<QuestV2, kRowCount> quests;
    std::string backgroundComplete;  // sprite of a claimed row

    // Pays row `index`'s reward if its quest is reached and unclaimed; false (with a toast where
    // the player should know) otherwise.
    bool ClaimQuest(int index);
    void FollowUs();
    void RateUs();
    void MoreGames();
    void FollowUsButton_Additional();
    void RateUsButton_Additional();
    void MoreGamesButton_Additional();

    // Redraws every row from the store.
    void DrawRows();

protected:
    void OnEnable() override;

private:
    void DrawRow(int index);
    void ShowClaimNow(int index);
    bool OpenLink(const std::string& url, const char* key, const char* reached);
};

}  // namespace gx
