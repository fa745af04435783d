/*
 * Gathers the scene's network sync components once, on the first frame, and disables them; a later
 * enabling disables the same list again and then disconnects the room.
 */
#include "game/widgets/PNOffSwitch.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"
#include "platform/vehicle/VehicleNetSync.h"

namespace gx {

void PNOffSwitch::OnFirstFrame() {
    if (isInit) return;
    for (VehicleNetSync* sync : engine().FindObjectsOfType<VehicleNetSync>(true)) syncs.emplace_back(sync);
    DisableAll();
    isInit = true;
}

void PNOffSwitch::OnEnable() {
    // Until OnFirstFrame has filled syncs, enabling does nothing and the room stays connected.
    if (!isInit) return;
    DisableAll();
    engine().platform().room().Disconnect();
}

void PNOffSwitch::DisableAll() {
    for (auto& ref : syncs)
        if (VehicleNetSync* sync = ref.get()) sync->SetEnabled(false);
}

}  // namespace gx
