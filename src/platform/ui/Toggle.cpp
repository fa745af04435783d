/*
 * Passes state changes through Set, which enforces the group's rules, and then Apply, which
 * updates the check mark and raises the event only on a real change.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace gx {

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = group;
    if (!group) return;
    group->Register(*this);
    // A toggle that joins while on wins over the members already on, and their listeners are told.
    if (isOn_) group->NotifyToggleOn(*this, true);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // The group's rules hold only while both the group and this toggle are active and enabled.
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        bool othersOn = false;
        for (const Ref<Toggle>& t : g->toggles())
            if (t.get() && t.get() != this && t->isOn_) othersOn = true;
        if (!on && !othersOn && !g->allowSwitchOff) on = true;  // the group keeps one on
        Apply(on, notify);
        // Runs even if this toggle was already on, so any other member still on goes off.
        if (on) g->NotifyToggleOn(*this, notify);
        return;
    }
    Apply(on, notify);
}

void Toggle::Apply(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (Graphic* mark = graphic.get()) mark->SetEnabled(on);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

}  // namespace gx
