#include "platform/network/NetworkSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"

namespace gx {
namespace {

Vec3f ToWire(Vector3 v) { return {v.x, v.y, v.z}; }
Quatf ToWire(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

NetworkSystem::NetworkSystem(Engine& engine) : engine_(engine) { client().AddListener(this); }

// The client is reached through the engine, so the engine's platform must still exist when this
// runs.
NetworkSystem::~NetworkSystem() { client().RemoveListener(this); }

RoomClient& NetworkSystem::client() const { return engine_.platform().room(); }

void NetworkSystem::Update() {
    client().Service();
    // Level 0 is a valid level, so -1 is what marks that no load is being followed.
    if (loadingLevel_ >= 0 && (!pendingLoad_ || pendingLoad_->isDone)) {
        // The new scene's views are registered now: let the held traffic through.
        loadingLevel_ = -1;
        pendingLoad_.reset();
        client().SetMessageQueueRunning(true);
    }
    SendStreams();
}

// In a room nothing is loaded here: the master hands the level to the client, and the engine's
// load starts in OnLoadLevel.
void NetworkSystem::LoadLevel(int level) {
    RoomClient& c = client();
    if (c.InRoom()) {
        if (c.IsMasterClient()) {
            c.LoadLevel(level);
        } else {
            Log::Warning("only the room's master client loads levels; ignored level ", level);
        }
        return;
    }
    engine_.LoadSceneAsync(level);  // alone, a networked load is this client's own
}

void NetworkSystem::OnLoadLevel(int32_t level) {
    if (!client().automaticallySyncScene) return;
    pendingLoad_ = engine_.LoadSceneAsync(level);
    // Without a load there is nothing to wait for, so this returns before the queue is stopped.
    if (!pendingLoad_) return;
    loadingLevel_ = level;
    // Messages for the new scene's views would find no registered view while it loads, so they are
    // held until Update sees the load done.
    client().SetMessageQueueRunning(false);
}

void NetworkSystem::Register(NetworkView& view) {
    // Id 0 means the view has no network identity, and many views may have it at once.
    if (view.viewId == 0) return;
    auto it = views_.find(view.viewId);
    // A view registering again under its own id is normal and stays silent. When two different
    // views claim one id, the later one wins.
    if (it != views_.end() && it->second && it->second.get() != &view)
        Log::Warning("view id ", view.viewId, " taken by \"", it->second->name(), "\"; now \"", view.name(),
                     "\"");
    views_[view.viewId] = &view;
}

void NetworkSystem::Unregister(NetworkView& view) {
    auto it = views_.find(view.viewId);
    // If view B has replaced view A under id 5, disabling A must not remove B's entry.
    if (it != views_.end() && it->second.get() == &view) views_.erase(it);
}

NetworkView* NetworkSystem::FindView(int32_t viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.get();
}

GameObject* NetworkSystem::Build(const std::string& prefabPath, Vector3 position, Quaternion rotation,
                                 int32_t viewId, int32_t owner) {
    // One scope around the build: the view has its id and owner before any component starts.
    Engine::ConstructionScope scope(engine_);
    GameObject* o = engine_.Instantiate(prefabPath, position, rotation);
    if (!o) return nullptr;
    NetworkView* view = o->GetComponent<NetworkView>();
    if (!view) view = o->AddComponent<NetworkView>();
    // NetworkView::OnEnable skips registration while the id is 0, so the id has to be in place
    // before it runs.
    view->viewId = viewId;
    view->ownerActor = owner;
    return o;
}

GameObject* NetworkSystem::Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation) {
    // The client supplies the id first, and the local object is then built under it. OnInstantiate
    // ignores an event whose id is already registered, so the object is not built twice.
    int32_t id = client().Instantiate(prefabPath, ToWire(position), ToWire(rotation));
    if (id == 0) {
        Log::Warning("networked creation of ", prefabPath, " needs a room");
        return nullptr;
    }
    return Build(prefabPath, position, rotation, id, client().LocalActor());
}

void NetworkSystem::Destroy(GameObject* object) {
    if (!object) return;
    // Only the owner of a view with an id tells the room. For anyone else the object goes away on
    // this client alone.
    if (NetworkView* view = object->GetComponent<NetworkView>(); view && view->viewId && view->isMine())
        client().Destroy(view->viewId);
    engine_.Destroy(object);
}

void NetworkSystem::OnRpc(const msg::RpcEvent& call) {
    NetworkView* view = FindView(call.viewId);
    if (!view) {
        Log::Warning("remote call ", call.method, " for unknown view ", call.viewId);
        return;
    }
    view->Receive(call.method, call.args, RpcInfo{call.sender});
}

void NetworkSystem::OnInstantiate(const msg::InstantiateEvent& e) {
    if (FindView(e.object.viewId)) return;  // ours, built when we asked
    const auto& p = e.object.position;
    const auto& r = e.object.rotation;
    // The wire reader checks that floats are finite, not that a rotation has unit length.
    // Normalizing turns (0, 0, 0, 2) into (0, 0, 0, 1).
    if (!Build(e.object.prefabPath, {p.x, p.y, p.z}, Quaternion(r.x, r.y, r.z, r.w).Normalized(),
               e.object.viewId, e.owner))
        Log::Warning("player ", e.owner, " created \"", e.object.prefabPath,
                     "\", which this game cannot build");
}

void NetworkSystem::OnDestroy(int32_t viewId) {
    // Goes to the engine directly, since this class's own Destroy could send the removal back to
    // the room.
    if (NetworkView* view = FindView(viewId)) engine_.Destroy(&view->gameObject());
}

void NetworkSystem::OnStream(int32_t, int32_t viewId, std::span<const uint8_t> payload) {
    NetworkView* view = FindView(viewId);
    if (!view || view->isMine()) return;
    Stream in = Stream::ForReading(payload);
    for (auto& ref : view->observed)
        if (Component* c = ref.get()) c->OnSerialize(in);
    if (!in.AtEnd()) Log::Warning("stream of view ", viewId, " did not match what its components read");
}

void NetworkSystem::OnLeftRoom(LeaveReason) {
    loadingLevel_ = -1;
    pendingLoad_.reset();
    // The queue opens now instead of waiting for a later Update to see the load finish.
    client().SetMessageQueueRunning(true);
}

Stream NetworkSystem::Write(NetworkView& view, bool keyFrame) {
    Stream out = Stream::ForWriting(keyFrame);
    for (auto& obs : view.observed)
        if (Component* comp = obs.get()) comp->OnSerialize(out);
    return out;
}

void NetworkSystem::SendStreams() {
    RoomClient& c = client();
    if (!c.InRoom() || c.OfflineMode() || sendRate <= 0) return;
    // Ticks of the shared clock, not the frame clock: a game that runs frames faster than real time
    // (headless) must not stream faster than the service allows, and every client of a room sends on
    // the same beat, so the service can carry one tick's updates to a player together; each room's
    // beat at its own phase.
    const double now = c.ServerTime();
    const double phase = c.Room() ? RoomBeatPhase(c.Room()->name) : 0.0;
    const auto tick = static_cast<int64_t>(std::floor(now * sendRate + phase));
    if (tick == lastTick_) return;
    lastTick_ = tick;
    for (auto& [id, ref] : views_) {
        NetworkView* view = ref.get();
        if (!view || view->synchronization == NetworkView::Sync::Off || view->observed.empty() ||
            !view->isMine() || !NetworkView::DueOnTick(static_cast<uint64_t>(tick), id, view->sendDivider))
            continue;
        StreamSchedule& schedule = view->schedule_;
        const float rate = view->keepAliveRate > 0 ? view->keepAliveRate : keepAliveRate;
        schedule.keepAliveSeconds = rate > 0 ? 1.0 / rate : 0;
        const bool key = schedule.KeyFrameDue(now);
        Stream out = Write(*view, key);
        // A key frame is told from the next ones by what it writes between key frames.
        const std::vector<uint8_t> comparable =
            key ? Write(*view, false).ComparableBytes() : out.ComparableBytes();
        if (!schedule.Accept(comparable, key, now)) continue;  // no news: the keep-alive will do
        c.SendStream(id, out.bytes(), view->synchronization == NetworkView::Sync::Reliable);
    }
}

}  // namespace gx
