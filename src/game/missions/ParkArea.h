#pragma once

#include <vector>

#include "game/missions/ParkAreaBoundary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class VehicleController;

// One bay. Parked means: the car's body wholly inside the lines (the bay's `insideSize` about its own
// origin, +z pointing from the entry to the back), clear of every marker, at most maxParkedSpeed; a
// bay to be backed into also wants the car facing out of it. Evaluated only while checkActive.
class ParkArea : public Component {
public:
    static constexpr float kMaxParkedSpeed = 5;       // km/h
    static constexpr float kReverseFacingSlack = 35;  // degrees off straight out of the bay

    Ref<ParkAreaBoundary> centerBoundary;
    std::vector<Ref<ParkAreaBoundary>> boundaries;
    Vector2 insideSize{3, 5.5f};  // width (x) and depth (z) between the lines, metres
    bool reverseIn = false;
    bool parkSuccess = false;
    float carSpeed = 0;
    bool checkActive = false;

    // Whether the car's body lies wholly inside the lines (and faces out for a reverse bay).
    bool Contains(const VehicleController& car) const;
    VehicleController* car() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Routine FetchCar();
    void Stop() { checkActive = false; }

    Ref<VehicleController> car_;
    bool subscribed_ = false;
};

}  // namespace gx
