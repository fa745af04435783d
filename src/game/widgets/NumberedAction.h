#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace gx {

// Binds the Button on its object to an operation of a menu that takes a number (a panel, a scene, a
// mode, a wheel), the way an authored button passes its argument.
template <class Target>
class NumberedAction : public Component {
public:
    using Operation = void (Target::*)(int);

    Ref<Target> target;
    Operation operation = nullptr;
    int argument = 0;

    // Adds the action to the button's object.
    static NumberedAction* Bind(Button& button, Target* target, Operation operation, int argument) {
        auto* action = button.gameObject().template AddComponent<NumberedAction>();
        action->target = target;
        action->operation = operation;
        action->argument = argument;
        return action;
    }

    void OnClick() {
        Target* t = target.get();
        if (t && operation) (t->*operation)(argument);
    }

protected:
    void OnCreate() override {
        if (Button* button = GetComponent<Button>()) {
            button->onClick.Subscribe(this, &NumberedAction::OnClick);
            return;
        }
        Log::Warning("a numbered button action on \"", gameObject().name(), "\" has no Button");
    }
};

}  // namespace gx
