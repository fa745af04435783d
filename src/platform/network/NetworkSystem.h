#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomClientListener.h"

namespace gx {

class Engine;
class GameObject;
class NetworkView;
class RoomClient;
class Stream;

// Ties the room client to the engine: services it every frame, routes remote calls to views,
// builds the objects other clients create, sends the owned views' streams at the send rate, and
// follows the master's level loads.
class NetworkSystem : public EngineSystem, private RoomClientListener {
public:
    explicit NetworkSystem(Engine& engine);
    ~NetworkSystem() override;

    static constexpr int kPriority = -100;  // before tweens and watches, so they see this frame's news
    int Priority() const override { return kPriority; }
    void Update() override;

    RoomClient& client() const;
    float sendRate = 20;      // stream messages per second of a view that changes
    float keepAliveRate = 2;  // of one that stays the same (a car at rest)

    // Creates a networked object from a prefab for everyone in the room (locally when offline);
    // null when the client is in no room.
    GameObject* Instantiate(const std::string& prefabPath, Vector3 position, Quaternion rotation);
    void Destroy(GameObject* object);

    NetworkView* FindView(int32_t viewId) const;

    // A networked scene change: the master's is followed by the whole room; alone (no room) it is
    // this client's own load.
    void LoadLevel(int level);

    // Registration by the views themselves.
    void Register(NetworkView& view);
    void Unregister(NetworkView& view);

private:
    void OnRpc(const msg::RpcEvent& call) override;
    void OnInstantiate(const msg::InstantiateEvent& object) override;
    void OnDestroy(int32_t viewId) override;
    void OnStream(int32_t sender, int32_t viewId, std::span<const uint8_t> payload) override;
    void OnLoadLevel(int32_t level) override;
    void OnLeftRoom(LeaveReason reason) override;
    void SendStreams();
    static Stream Write(NetworkView& view, bool keyFrame);
    GameObject* Build(const std::string& prefabPath, Vector3 position, Quaternion rotation, int32_t viewId,
                      int32_t owner);

    Engine& engine_;
    std::map<int32_t, Ref<NetworkView>> views_;
    int64_t lastTick_ = -1;
    int32_t loadingLevel_ = -1;
    std::shared_ptr<struct AsyncOperation> pendingLoad_;
};

}  // namespace gx
