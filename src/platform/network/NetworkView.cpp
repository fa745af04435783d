#include "platform/network/NetworkView.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"

namespace gx {

bool NetworkView::isMine() const {
    RoomClient& client = engine().System<NetworkSystem>().client();
    // Owner 0 means no player owns the view: the master client controls it, or this client when it
    // is in no room.
    if (ownerActor == 0) return client.IsMasterClient() || !client.InRoom();
    return ownerActor == client.LocalActor();
}

void NetworkView::RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args) {
    if (viewId == 0) {
        Log::Warning("remote call ", method, " from \"", name(), "\", which has no view id");
        return;
    }
    engine().System<NetworkSystem>().client().Rpc(viewId, method, target, std::move(args));
}

void NetworkView::OnEnable() {
    if (viewId != 0) engine().System<NetworkSystem>().Register(*this);
}

void NetworkView::OnDisable() {
    // FindSystem may return null, so a view can still be disabled when there is no network system.
    if (NetworkSystem* system = engine().FindSystem<NetworkSystem>()) system->Unregister(*this);
}

void NetworkView::Receive(const std::string& method, const std::vector<NetValue>& args, const RpcInfo& info) {
    auto it = rpcs_.find(method);
    if (it == rpcs_.end()) {
        Log::Warning("remote call ", method, " for view ", viewId, " (\"", name(),
                     "\"), which has no such call");
        return;
    }
    RpcHandler handler = it->second;  // the handler may re-register
    handler(args, info);
}

bool NetworkView::DueOnTick(uint64_t tick, int32_t viewId, int divider) {
    const uint64_t d = static_cast<uint64_t>(std::max(divider, 1));
    return (tick + static_cast<uint64_t>(viewId)) % d == 0;
}

}  // namespace gx
