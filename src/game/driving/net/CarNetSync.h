#pragma once

#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleNetSync.h"

namespace gx {

class VehicleController;

// The player car's synchronisation stream: the vehicle package's driving state and pose, then the
// horn, siren-sound and siren-light flags, so other players hear and see them. The car's network view
// observes it; whose car it is comes from that view.
class CarNetSync : public VehicleNetSync {
public:
    void OnSerialize(Stream& stream) override;

protected:
    void OnCreate() override;
    void WriteAppended(Stream& stream) const override;
    bool ReadAppended(Stream& stream) override;

private:
    Ref<VehicleController> car_;
};

}  // namespace gx
