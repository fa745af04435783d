#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace gx {

// What every optional-part manager of a car shares: the parts are components on the manager's
// children, in sibling order (inactive ones included), at most one is shown, and the choice and the
// purchases are stored per car. -1 selects none.
class GX_VehicleUpgrade_PartManager : public Component {
public:
    static constexpr int kNone = -1;

    int selectedIndex = kNone;

    // Gathers the parts, then CheckUpgrades. Called by the modification applier when the car is enabled.
    void Initialize();
    // Shows the stored choice; the dealer ("MenuIndex" 1) shows stock cars.
    virtual void CheckUpgrades();
    // Shows part `index` and stores it as the choice.
    virtual void ApplyUpgrade(int index);
    virtual void Upgrade(int index) { ApplyUpgrade(index); }
    // Stores part `index` as bought.
    virtual void SaveUpgrade(int index);
    // Hides every part, without storing anything.
    void DisableAll();

    int PartCount();
    GameObject* PartObject(int index);
    // The name the car's keys start with.
    std::string CarName() const;
    // The part's names-table entry ("" when it has none).
    virtual std::string NameOf(int index) const;
    // The stored flag of a bought part; none for an index without a name.
    virtual std::optional<std::string> PurchaseKey(int index) const;
    virtual std::string SelectionKey() const = 0;
    // True for -1 and for a bought part.
    bool Owns(int index);
    int StoredSelection() const;

    // "Spoiler_1" ... "Spoiler_16".
    static std::vector<std::string> NamesTable(const char* prefix);

protected:
    // Refills the kind's part list; returns each part's object, in part order.
    virtual std::vector<GameObject*> GatherParts() = 0;
    // The part shown when nothing is chosen (sirens always show one).
    virtual int DefaultShown() const { return kNone; }
    virtual const std::vector<std::string>& Names() const = 0;
    // Hides every part, then shows `index` (or the default for -1).
    virtual void Show(int index);

    template <class T>
    std::vector<GameObject*> Gather(std::vector<Ref<T>>& list) {
        list.clear();
        std::vector<GameObject*> objects;
        for (T* part : gameObject().GetComponentsInChildren<T>(true)) {
            list.emplace_back(part);
            objects.push_back(&part->gameObject());
        }
        return objects;
    }

private:
    void Regather();
    std::vector<Ref<GameObject>> objects_;
};

}  // namespace gx
