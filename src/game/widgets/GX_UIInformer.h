#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class Text;
class Animator;

// The two-second toast ("NOT ENOUGH COINS"). One for the whole run; survives scene loads.
class GX_UIInformer : public Component {
public:
    static inline StaticInstance<GX_UIInformer> Instance;

    Ref<Text> infoText;
    Ref<Animator> animator;  // optional

    // Shows the text; each call clears it two seconds of game time later, whatever came since.
    void Info(const std::string& text);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Routine ClearAfterDelay();
};

}  // namespace gx
