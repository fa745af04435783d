/*
 * Keeps the member list for toggles and switches members off through Toggle::Apply. Going around
 * Toggle::Set matters, because Set would refuse to turn off the last one on.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace gx {

void ToggleGroup::Register(Toggle& t) {
    // Registering twice has no effect, so a toggle appears at most once.
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(const Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Copy: listeners may regroup toggles while we walk.
    std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& t : members)
        if (t) t->Apply(false, notify);
}

void ToggleGroup::NotifyToggleOn(const Toggle& on, bool notify) {
    // Walks a copy because Apply can raise listeners that change toggles_.
    std::vector<Ref<Toggle>> members = toggles_;
    for (const Ref<Toggle>& t : members)
        if (t && t.get() != &on) t->Apply(false, notify);
}

}  // namespace gx
