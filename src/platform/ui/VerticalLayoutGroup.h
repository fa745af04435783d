#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Stacks the active children top to bottom across the full width (list contents: room lines,
// player lines), and, with fitHeight, makes this rectangle as tall as the stack so a ScrollRect
// knows how far it can scroll. Runs after every frame, and on Rebuild.
class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool fitHeight = true;

    void Rebuild();

protected:
    void OnAfterFrame() override { Rebuild(); }
};

}  // namespace gx
