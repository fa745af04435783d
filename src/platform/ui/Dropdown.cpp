/*
 * Keeps a chosen index within the option list and mirrors it in the caption. Both SetValue forms
 * go through Set, and Select adds the checks for a player's choice.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/ui/Text.h"

namespace gx {

int Dropdown::Constrain(int index) const {
    if (options.empty()) return 0;
    // With three options, 7 becomes 2 and -1 becomes 0.
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    int before = value();
    value_ = Constrain(index);
    // The caption is updated before the event, so handlers see the new text.
    RefreshShownValue();
    if (notify && value_ != before) onValueChanged.Raise(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(value())];
}

bool Dropdown::Select(int index) {
    // Unlike SetValue, an index out of range is refused, not clamped.
    if (!IsInteractable() || index < 0 || index >= static_cast<int>(options.size())) return false;
    SetValue(index);
    return true;
}

}  // namespace gx
