#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/RoomProtocol.h"
#include "platform/network/StreamSchedule.h"

namespace gx {

class NetworkSystem;

// Who sent a remote call.
struct RpcInfo {
    int32_t sender = 0;
};

// Gives its object a network identity: remote calls addressed to its view id, and the streams of
// its observed components. Only the owner writes the streams; every other client reads them.
class NetworkView : public Component {
public:
    enum class Sync { Off, Unreliable, Reliable };
    using RpcHandler = std::function<void(const std::vector<NetValue>& args, const RpcInfo& info)>;

    // Scene objects get a fixed id below kViewIdsPerActor from the scene builder; objects created
    // over the network get theirs from the service.
    int32_t viewId = 0;
    int32_t ownerActor = 0;  // 0: the room's own object
    Sync synchronization = Sync::Unreliable;
    std::vector<Ref<Component>> observed;  // OnSerialize order
    int sendDivider = 1;                   // streams on every n-th send of the network system
    float keepAliveRate = 0;               // key frames a second while unchanged; 0: the system's
    // Whether the view streams on send tick `tick`: views at a fraction of the rate take turns, by
    // id, so the load stays even.
    static bool DueOnTick(uint64_t tick, int32_t viewId, int divider);

    bool isMine() const;
    bool isSceneView() const { return viewId > 0 && viewId < kViewIdsPerActor; }

    void RegisterRpc(const std::string& method, RpcHandler handler) { rpcs_[method] = std::move(handler); }
    // Calls `method` on this view's copy on the targeted clients (the sender included for All).
    void RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args = {});

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NetworkSystem;
    void Receive(const std::string& method, const std::vector<NetValue>& args, const RpcInfo& info);
    std::map<std::string, RpcHandler> rpcs_;
    StreamSchedule schedule_;
};

}  // namespace gx
