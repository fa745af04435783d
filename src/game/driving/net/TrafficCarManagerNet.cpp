#include "game/driving/net/TrafficCarManagerNet.h"

#include <algorithm>
#include <cmath>

#include "game/driving/net/WireContract.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"
#include "platform/network/NetworkView.h"
#include "platform/network/PosePrediction.h"
#include "platform/network/Stream.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"

namespace gx {
namespace {

// The wire keeps a pose finite and inside the world; a traffic car is also never this fast.
bool Plausible(const wire::TrafficCarStream& s) { return s.velocity.Magnitude() < 100; }

}  // namespace

void TrafficCarManagerNet::PrepareRoomTraffic(GameObject* trafficSystem, const std::string& roomMode) {
    if (!trafficSystem || roomMode == wire::kModeRace || roomMode == wire::kModeParkour) return;
    if (auto* spawner = trafficSystem->GetComponent<TrafficSpawner>())
        spawner->placementSeed = kRoomPlacementSeed;
    trafficSystem->SetActive(true);
}

bool TrafficCarManagerNet::Active() const {
    RoomClient& client = engine().System<NetworkSystem>().client();
    return active_ && !client.OfflineMode() && client.IsConnectedAndReady() && client.InRoom() && trafficCar;
}

void TrafficCarManagerNet::OnFirstFrame() {
    RoomClient& client = engine().System<NetworkSystem>().client();
    if (client.OfflineMode() || !client.IsConnectedAndReady() || !client.InRoom()) return;
    trafficCar = GetComponent<TrafficCar>();
    TrafficCar* car = trafficCar.get();
    if (!car) return;
    rb = car->rigidbody();
    NetworkView* view = GetComponent<NetworkView>();
    Transform* parent = transform().parent();
    TrafficSpawner* spawner = parent ? parent->gameObject().GetComponent<TrafficSpawner>() : nullptr;
    if (!view || !spawner) return;
    const auto& cars = spawner->cars();
    auto it =
        std::find_if(cars.begin(), cars.end(), [car](const Ref<TrafficCar>& c) { return c.get() == car; });
    const int index = static_cast<int>(it - cars.begin());
    if (it == cars.end() || index >= kMaxCars) return;
    if (view->viewId == 0) {
        view->viewId = kFirstViewId + index;
        engine().System<NetworkSystem>().Register(*view);
    }
    if (std::find(view->observed.begin(), view->observed.end(), Ref<Component>(this)) == view->observed.end())
        view->observed.emplace_back(this);
    view->synchronization = NetworkView::Sync::Unreliable;
    view->sendDivider = kSendDivider;
    view->keepAliveRate = kKeepAliveRate;
    view_ = view;
    correctPlayerPos = transform().position();
    correctPlayerRot = transform().rotation();
    active_ = true;
}

void TrafficCarManagerNet::OnSerialize(Stream& stream) {
    TrafficCar* car = trafficCar.get();
    if (!car) return;
    wire::TrafficCarStream s;
    if (stream.isWriting()) {
        s.position = transform().position();
        s.rotation = transform().rotation();
        s.velocity = car->velocity();
        const double now = engine().time.time;
        if (stream.isKeyFrame() || !hasSent_ ||
            !PosePredicted(sent_.position, sent_.rotation, sent_.velocity,
                           static_cast<float>(now - sentTime_), s.position, s.rotation, s.velocity,
                           {.rotationDegrees = kRotationToleranceDegrees})) {
            sent_ = s;
            sentTime_ = now;
            hasSent_ = true;
        }
        sent_.Write(stream);
        return;
    }
    if (!s.Read(stream)) return;
    if (!Plausible(s)) {
        Log::Warning("traffic car ", name(), ": a streamed pose that no car can have was ignored");
        return;
    }
    // The same pose again is the owner saying it still holds: keep predicting from its first reading.
    const bool repeated =
        s.position == correctPlayerPos && s.rotation == correctPlayerRot && s.velocity == currentVelocity;
    correctPlayerPos = s.position;
    correctPlayerRot = s.rotation;
    currentVelocity = s.velocity;
    if (!repeated) updateTime = static_cast<float>(engine().time.time);
}

void TrafficCarManagerNet::OnPhysicsStep() {
    if (!Active()) return;
    TrafficCar* car = trafficCar.get();
    NetworkView* view = view_.get();
    const bool mine = !view || view->isMine();
    // The master drives; a new master takes the car over where it stands.
    if (car->isDrivenLocally() != mine) car->SetDrivenLocally(mine);
    if (!mine) Follow(engine().time.fixedDeltaTime);
}

void TrafficCarManagerNet::Follow(float dt) {
    TrafficCar* car = trafficCar.get();
    Vector3 position = transform().position();
    if (Vector3::Distance(position, correctPlayerPos) >= kSnapDistance) {
        car->SetNetworkPose(correctPlayerPos, correctPlayerRot, currentVelocity);
        return;
    }
    const float t = static_cast<float>(engine().time.time) - updateTime;
    const float a = std::clamp(kSmoothing * dt, 0.f, 1.f);
    Vector3 target = correctPlayerPos + currentVelocity * t;
    Quaternion q = transform().rotation(), want = correctPlayerRot;
    if (q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w < 0)
        want = {-want.x, -want.y, -want.z, -want.w};
    Quaternion turned{q.x + (want.x - q.x) * a, q.y + (want.y - q.y) * a, q.z + (want.z - q.z) * a,
                      q.w + (want.w - q.w) * a};
    // The copy also moves on with the streamed velocity: pulled toward the predicted point alone, it
    // would trail a moving car by its speed over the smoothing rate (2 m at town speed).
    Vector3 moved = position + currentVelocity * dt;
    car->SetNetworkPose(moved + (target - moved) * a, turned.Normalized(), currentVelocity);
}

}  // namespace gx
