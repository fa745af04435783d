#pragma once

#include "platform/engine/Component.h"

namespace gx {

class GX_PlayerManager;

// One gate of the race course, a trigger across the road, numbered in driving order from the
// start/finish gate 0. The local car must take them in order: a gate out of order flags the wrong
// way; the expected one clears it and, on the start/finish gate, counts the lap.
class WrongWayCheck : public Component {
public:
    int checkPoint = 0;
    bool isFinishLine = false;

    // The gate a car that has passed `lastPassed` of `total` gates must reach next.
    static int ExpectedGate(int lastPassed, int total) {
        return total == lastPassed + 1 ? 0 : lastPassed + 1;
    }

    // Makes that gate the minimap's navigation target (the gates of the scene's active course).
    static void NavigateTo(Engine& engine, int gateNumber);

    // The local car's crossing, as its trigger entry decides it.
    void Pass(GX_PlayerManager& player);

protected:
    void OnTrigger(Collider& other) override;
};

}  // namespace gx
