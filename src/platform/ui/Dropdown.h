#pragma once

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace gx {

class Text;

// A choice among text options. The value is the chosen index, always within the options (0 when
// there are none); the caption label shows the chosen option.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    Event<int> onValueChanged;

    int value() const { return Constrain(value_); }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    void AddOptions(const std::vector<std::string>& more);
    // Removes every option; the value goes back to 0 without notice.
    void ClearOptions();
    // Writes the chosen option into the caption (after editing `options` directly).
    void RefreshShownValue();

    // What picking an entry from the open list does (a click or a script step). False when the
    // dropdown cannot be operated or `index` is not an option.
    bool Select(int index);

private:
    int Constrain(int index) const;
    void Set(int index, bool notify);
    int value_ = 0;
};

}  // namespace gx
