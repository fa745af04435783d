#pragma once

#include "platform/engine/Component.h"

namespace gx {

class GX_PlayerManager;

// The start/finish gate: the first crossing starts lap 1, and the crossing after the last lap
// finishes the race for the local player with the next finishing place.
class FinishLine : public Component {
public:
    int currentLap = 0;
    int totalLap = 1;

    void OnPassedFinishLine(GX_PlayerManager* player);

protected:
    void OnFirstFrame() override { totalLap = 1; }

private:
    void ShowLaps(int lap);
};

}  // namespace gx
