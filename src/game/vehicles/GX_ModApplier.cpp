#include "game/vehicles/GX_ModApplier.h"

#include "game/driving/net/WireContract.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/CarPaint.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExternalLightsManager.h"
#include "game/vehicles/GX_VehicleUpgrade_NeonManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Paint.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Spoiler.h"
#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/GX_VehicleUpgrade_WheelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

constexpr int kStartSceneIndex = 0;

WheelCollider* Axle(VehicleController& car, bool front) {
    WheelCollider* w = front ? car.frontLeftWheelCollider.get() : car.rearLeftWheelCollider.get();
    if (w) return w;
    for (WheelCollider* any : car.AllWheelColliders()) return any;
    return nullptr;
}

// The sibling position of the manager's last child that is active by its own flag; `current` when none.
int ShownChild(const GX_VehicleUpgrade_PartManager* manager, int current) {
    if (!manager) return current;
    const Transform& t = manager->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject().activeSelf()) current = i;
    return current;
}

// Shows the manager's child at `position`; false when there is none.
bool ShowChild(GX_VehicleUpgrade_PartManager* manager, int position) {
    if (!manager || position < 0 || position >= manager->transform().childCount()) return false;
    manager->transform().GetChild(position).gameObject().SetActive(true);
    return true;
}

}  // namespace

template <class M>
M* GX_ModApplier::Find(Ref<M>& cache) {
    if (!cache) cache = transform().root().gameObject().GetComponentInChildren<M>();
    return cache.get();
}

GX_VehicleUpgrade_UpgradeManager* GX_ModApplier::UpgradeManager() { return Find(upgrade_); }
GX_VehicleUpgrade_WheelManager* GX_ModApplier::WheelManager() { return Find(wheel_); }
GX_VehicleUpgrade_DecalManager* GX_ModApplier::DecalManager() { return Find(decal_); }
GX_VehicleUpgrade_SpoilerManager* GX_ModApplier::SpoilerManager() { return Find(spoiler_); }
GX_VehicleUpgrade_NeonManager* GX_ModApplier::NeonManager() { return Find(neon_); }
GX_VehicleUpgrade_ExhaustManager* GX_ModApplier::ExhaustManager() { return Find(exhaust_); }
GX_VehicleUpgrade_SirenManager* GX_ModApplier::SirenManager() { return Find(siren_); }
GX_VehicleUpgrade_ExternalLightsManager* GX_ModApplier::ExternalLightsManager() { return Find(lights_); }
GX_VehicleUpgrade_BullbarManager* GX_ModApplier::BullbarManager() { return Find(bullbar_); }

bool GX_ModApplier::IsRemoteCopy() const {
    const RoomClient& room = Platform::Current().room();
    if (!room.IsConnectedAndReady() || !room.InRoom() || room.OfflineMode()) return false;
    const NetworkView* view = GetComponent<NetworkView>();
    return view && view->viewId != 0 && !view->isMine();
}

// ---------------------------------------------------------------- creation and the local car

void GX_ModApplier::OnCreate() {
    for (GX_VehicleUpgrade_Paint* p : gameObject().GetComponentsInChildren<GX_VehicleUpgrade_Paint>(true))
        if (Shape* r = p->bodyRenderer.get(); r && r->material)
            factoryPaint_.emplace_back(p, r->material->color);
    HideAll();
}

void GX_ModApplier::HideAll() {
    GX_VehicleUpgrade_PartManager* managers[] = {SpoilerManager(), NeonManager(), BullbarManager(),
                                                 ExternalLightsManager(), SirenManager()};
    for (GX_VehicleUpgrade_PartManager* m : managers)
        if (m) m->DisableAll();
    if (GX_VehicleUpgrade_DecalManager* d = DecalManager()) d->DisableAll();
    // Only the bought exhausts: the original one keeps its state.
    if (GX_VehicleUpgrade_ExhaustManager* e = ExhaustManager()) e->DisableAll();
}

void GX_ModApplier::OnEnable() {
    if (IsRemoteCopy()) return;  // dressed from its owner's stream
    DressFromStore();
    Publish();
    initialized = false;
}

void GX_ModApplier::DressFromStore() {
    GX_VehicleUpgrade_PartManager* first[] = {SpoilerManager(), SirenManager(), ExternalLightsManager(),
                                              BullbarManager(), NeonManager()};
    for (GX_VehicleUpgrade_PartManager* m : first)
        if (m) m->Initialize();
    if (GX_VehicleUpgrade_WheelManager* w = WheelManager()) w->Initialize();
    if (GX_VehicleUpgrade_ExhaustManager* e = ExhaustManager()) e->Initialize();
    if (GX_VehicleUpgrade_UpgradeManager* u = UpgradeManager()) u->Initialize();
    if (GX_VehicleUpgrade_DecalManager* d = DecalManager()) d->Initialize();
}

void GX_ModApplier::Publish() {
    spoilerIndex = ShownChild(SpoilerManager(), spoilerIndex);
    neonIndex = ShownChild(NeonManager(), neonIndex);
    sirenIndex = ShownChild(SirenManager(), sirenIndex);
    bodyColor = paint::StoredBodyColor(paint::CarNameOf(*this));
    if (GX_VehicleUpgrade_WheelManager* w = WheelManager()) {
        if (VehicleController* car = w->carController.get()) PublishTuning(*car);
    }
}

// A stored value where the customiser saved one; otherwise what the car has, which is what the
// owner sees (the store's defaults of 0 would show copies with a collapsed suspension).
void GX_ModApplier::PublishTuning(VehicleController& car) {
    const PrefsStore& prefs = Platform::Current().prefs();
    const std::string name = car.gameObject().name();
    WheelCollider* front = Axle(car, true);
    WheelCollider* rear = Axle(car, false);
    if (!front || !rear) return;
    auto stored = [&](const std::string& key, float own) {
        return prefs.HasKey(key) ? prefs.GetFloat(key, own) : own;
    };
    wheelIndex = prefs.GetInt(keys::SelectedWheel(name), keys::kNoSelection);
    frontCamber = stored(keys::FrontCamber(name), front->camber);
    rearCamber = stored(keys::RearCamber(name), rear->camber);
    const float ownScale = front->transform().localScale().y;
    const std::string base = keys::BaseWheelSize(name);
    rimSize = prefs.HasKey(base) ? prefs.GetFloat(base, ownScale) + prefs.GetFloat(keys::WheelRadius(name), 0)
                                 : ownScale;
    wheelOffset = stored(keys::WheelOffset(name), front->wheelOffset);
    frontHeight = stored(keys::FrontSuspensionsDistance(name), front->suspensionDistance);
    rearHeight = stored(keys::RearSuspensionsDistance(name), rear->suspensionDistance);
    frontSpringForce = stored(keys::FrontSuspensionsSpring(name), front->suspensionSpring.spring);
    rearSpringForce = stored(keys::RearSuspensionsSpring(name), rear->suspensionSpring.spring);
    frontSpringDamp = stored(keys::FrontSuspensionsDamper(name), front->suspensionSpring.damper);
    rearSpringDamp = stored(keys::RearSuspensionsDamper(name), rear->suspensionSpring.damper);
}

// ---------------------------------------------------------------- the stream

void GX_ModApplier::OnSerialize(Stream& stream) {
    wire::ModApplierStream values{spoilerIndex,    neonIndex,      sirenIndex,       wheelIndex,
                                  frontCamber,     rearCamber,     rimSize,          wheelOffset,
                                  frontHeight,     rearHeight,     frontSpringForce, rearSpringForce,
                                  frontSpringDamp, rearSpringDamp, decalIndex,       bodyColor};
    if (stream.isWriting()) {
        values.hasValues = stream.isKeyFrame() && wire::CarriesSlowValues(++keyFrames_);
        values.Write(stream);
        return;
    }
    if (!values.Read(stream) || !values.hasValues) return;
    N_spoilerIndex = values.spoiler;
    N_neonIndex = values.neon;
    N_sirenIndex = values.siren;
    N_wheelIndex = values.wheel;
    // The wire holds the tuning values to the garage's bounds.
    N_frontCamber = values.frontCamber;
    N_rearCamber = values.rearCamber;
    N_rimSize = values.rimSize;
    N_wheelOffset = values.wheelOffset;
    frontHeight = values.frontRideHeight;
    rearHeight = values.rearRideHeight;
    N_frontSpringForce = values.frontSpringForce;
    N_rearSpringForce = values.rearSpringForce;
    N_frontSpringDamp = values.frontSpringDamper;
    N_rearSpringDamp = values.rearSpringDamper;
    N_decalIndex = values.decal;
    N_bodyColor = values.paint;
    streamReceived_ = true;
}

// ---------------------------------------------------------------- another player's copy

void GX_ModApplier::SetNetworkSerializedValues() {
    if (!IsRemoteCopy() || engine().activeScene().buildIndex == kStartSceneIndex) return;
    DressFromStream();
}

bool GX_ModApplier::DressFromStream() {
    // Dressed from defaults a copy would stay bare: its owner's choices come with the first stream.
    if (initialized || !streamReceived_) return false;
    DressCopy();
    initialized = true;
    return true;
}

void GX_ModApplier::DressCopy() {
    if (N_spoilerIndex != -1 && ShowChild(SpoilerManager(), N_spoilerIndex))
        SpoilerManager()->ShowPaint(N_bodyColor);
    if (N_neonIndex != -1) ShowChild(NeonManager(), N_neonIndex);
    if (N_sirenIndex != -1) ShowChild(SirenManager(), N_sirenIndex);
    if (GX_VehicleUpgrade_WheelManager* w = WheelManager()) {
        if (!w->carController) w->carController = GetComponentInParent<VehicleController>();
        if (VehicleController* car = w->carController.get()) FitCopyWheels(*car);
    }
    PaintCopy();
}

void GX_ModApplier::FitCopyWheels(VehicleController& car) {
    if (N_wheelIndex != -1) {
        auto asset = GX_SelectableWheels::Instance();
        const Wheels* entry = asset ? asset->At(N_wheelIndex) : nullptr;
        if (entry) {
            VehiclePackage::ChangeWheels(car, entry->wheel, true);
        } else {
            Log::Warning("dressing \"", car.gameObject().name(), "\": there is no wheel set ", N_wheelIndex);
        }
    }
    for (WheelCollider* w : car.AllWheelColliders()) {
        const bool front = w == car.frontLeftWheelCollider.get() || w == car.frontRightWheelCollider.get();
        w->camber = front ? N_frontCamber : N_rearCamber;
        w->suspensionDistance = front ? frontHeight : rearHeight;
        w->suspensionSpring.spring = front ? N_frontSpringForce : N_rearSpringForce;
        w->suspensionSpring.damper = front ? N_frontSpringDamp : N_rearSpringDamp;
    }
    VehicleCustomizer::ChangeWheelsSize(car, N_rimSize);
    VehicleCustomizer::SetWheelOffsets(car, N_wheelOffset);
}

// As the owner's own screen shows it: the restored shade of the owner's colour, or factory paint.
void GX_ModApplier::PaintCopy() {
    for (auto& [part, factory] : factoryPaint_) {
        GX_VehicleUpgrade_Paint* p = part.get();
        Shape* r = p ? p->bodyRenderer.get() : nullptr;
        if (!r) continue;
        paint::SetSlotColor(
            *r, p->index,
            paint::IsEmpty(N_bodyColor) ? factory : N_bodyColor * GX_VehicleUpgrade_Paint::kRestoredShade);
    }
}

}  // namespace gx
