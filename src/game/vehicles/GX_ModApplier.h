#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_VehicleUpgrade_BullbarManager;
class GX_VehicleUpgrade_DecalManager;
class GX_VehicleUpgrade_ExhaustManager;
class GX_VehicleUpgrade_ExternalLightsManager;
class GX_VehicleUpgrade_NeonManager;
class GX_VehicleUpgrade_Paint;
class GX_VehicleUpgrade_PartManager;
class GX_VehicleUpgrade_SirenManager;
class GX_VehicleUpgrade_SpoilerManager;
class GX_VehicleUpgrade_UpgradeManager;
class GX_VehicleUpgrade_WheelManager;
class NetworkView;
class Stream;
class VehicleController;

// Dresses a car as its player saved it. Every part starts hidden; a local car is dressed from the
// store when it is enabled and publishes its spoiler, neon, siren, wheels, tuning and paint in its
// network stream; another player's copy of it is dressed once from that stream, never from the local
// store (whose keys describe the local player's cars).
class GX_ModApplier : public Component {
public:
    // Published by the owner; -1 / the car's own values until the car is enabled.
    int spoilerIndex = -1;
    int neonIndex = -1;
    int sirenIndex = -1;
    int wheelIndex = -1;
    float frontCamber = 0;
    float rearCamber = 0;
    float rimSize = 1;
    float wheelOffset = 0.05f;
    float frontHeight = 0.05f;  // suspension distances, published and received alike
    float rearHeight = 0.05f;
    float frontSpringForce = 0.4f;
    float rearSpringForce = 0.4f;
    float frontSpringDamp = 10000;
    float rearSpringDamp = 10000;
    int decalIndex = -1;  // never set; received and never applied
    Color bodyColor;      // the owner's stored body colour; empty for factory paint

    // Received on a copy from its owner's stream.
    int N_spoilerIndex = -1;
    int N_neonIndex = -1;
    int N_sirenIndex = -1;
    int N_wheelIndex = -1;
    float N_frontCamber = 0;
    float N_rearCamber = 0;
    float N_rimSize = 1;
    float N_wheelOffset = 0.05f;
    float N_frontSpringForce = 0.4f;
    float N_rearSpringForce = 0.4f;
    float N_frontSpringDamp = 10000;
    float N_rearSpringDamp = 10000;
    int N_decalIndex = -1;
    Color N_bodyColor;

    bool initialized = false;  // a copy has been dressed

    GX_VehicleUpgrade_UpgradeManager* UpgradeManager();
    GX_VehicleUpgrade_WheelManager* WheelManager();
    GX_VehicleUpgrade_DecalManager* DecalManager();
    GX_VehicleUpgrade_SpoilerManager* SpoilerManager();
    GX_VehicleUpgrade_NeonManager* NeonManager();
    GX_VehicleUpgrade_ExhaustManager* ExhaustManager();
    GX_VehicleUpgrade_SirenManager* SirenManager();
    GX_VehicleUpgrade_ExternalLightsManager* ExternalLightsManager();
    GX_VehicleUpgrade_BullbarManager* BullbarManager();

    // Another player's copy in a room.
    bool IsRemoteCopy() const;
    // Every physics step of another player's copy, outside the start scene: DressFromStream.
    void SetNetworkSerializedValues();
    // Dresses the car from the received values once, after its owner's first stream; false when it
    // did nothing.
    bool DressFromStream();
    void OnSerialize(Stream& stream) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnPhysicsStep() override { SetNetworkSerializedValues(); }

private:
    template <class M>
    M* Find(Ref<M>& cache);
    void HideAll();
    void DressFromStore();
    void Publish();
    void PublishTuning(VehicleController& car);
    void DressCopy();
    void FitCopyWheels(VehicleController& car);
    void PaintCopy();

    Ref<GX_VehicleUpgrade_UpgradeManager> upgrade_;
    Ref<GX_VehicleUpgrade_WheelManager> wheel_;
    Ref<GX_VehicleUpgrade_DecalManager> decal_;
    Ref<GX_VehicleUpgrade_SpoilerManager> spoiler_;
    Ref<GX_VehicleUpgrade_NeonManager> neon_;
    Ref<GX_VehicleUpgrade_ExhaustManager> exhaust_;
    Ref<GX_VehicleUpgrade_SirenManager> siren_;
    Ref<GX_VehicleUpgrade_ExternalLightsManager> lights_;
    Ref<GX_VehicleUpgrade_BullbarManager> bullbar_;
    std::vector<std::pair<Ref<GX_VehicleUpgrade_Paint>, Color>> factoryPaint_;
    bool streamReceived_ = false;
    int keyFrames_ = 0;  // written
};

}  // namespace gx
