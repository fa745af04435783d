#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Toggle;

// Makes its toggles mutually exclusive (radio buttons).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    void SetAllTogglesOff(bool notify = true);   // even when switching off is not allowed
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(const Toggle& t);
    // `on` was just switched on: every other member goes off.
    void NotifyToggleOn(const Toggle& on, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace gx
