#include "game/driving/net/CarNetSync.h"

#include "game/driving/net/WireContract.h"
#include "platform/engine/GameObject.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

void CarNetSync::OnCreate() {
    VehicleNetSync::OnCreate();
    car_ = GetComponent<VehicleController>();
    // A networked car has its view id and owner before any component starts; an offline car has none.
    NetworkView* view = GetComponent<NetworkView>();
    SetIsMine(!view || view->viewId == 0 || view->isMine());
}

void CarNetSync::OnSerialize(Stream& stream) {
    if (stream.isWriting()) {
        Write(stream);
    } else {
        Read(stream);
    }
}

void CarNetSync::WriteAppended(Stream& stream) const {
    VehicleController* car = car_.get();
    wire::VehicleSyncExtras extras;
    if (car) extras = {car->hornOn, car->sirenSoundOn, car->sirenLightOn};
    extras.Write(stream);
}

bool CarNetSync::ReadAppended(Stream& stream) {
    wire::VehicleSyncExtras extras;
    if (!extras.Read(stream)) return false;
    if (VehicleController* car = car_.get()) {
        car->hornOn = extras.horn;
        car->sirenSoundOn = extras.sirenSound;
        car->sirenLightOn = extras.sirenLights;
    }
    return true;
}

}  // namespace gx
