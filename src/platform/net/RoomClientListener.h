#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/RoomProtocol.h"

namespace gx {

// Callbacks of RoomClient, all run inside RoomClient::Service() on the caller's thread.
// Every method has an empty default so a listener overrides only what it handles.
class RoomClientListener {
public:
    virtual ~RoomClientListener() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectReason /*reason*/, const std::string& /*message*/) {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // The records as received: added or changed rooms, and rooms marked removedFromList.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}

    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom(LeaveReason /*reason*/) {}
    // Any other refused operation (a kick by a non-master, a bad target, ...).
    virtual void OnOperationFailed(RoomMsg /*op*/, ErrorCode /*code*/, const std::string& /*message*/) {}

    virtual void OnPlayerEnteredRoom(const PlayerInfo& /*player*/) {}
    virtual void OnPlayerLeftRoom(const PlayerInfo& /*player*/) {}
    // A player's connection dropped mid-match: its place, objects and properties are held until it
    // comes back (OnPlayerReturned) or its grace period ends (OnPlayerLeftRoom).
    virtual void OnPlayerAway(const PlayerInfo& /*player*/) {}
    virtual void OnPlayerReturned(const PlayerInfo& /*player*/) {}
    // This client's own connection dropped mid-match and it is trying to get its place back; then
    // either OnRejoinedRoom (same actor, objects and properties) or OnDisconnected.
    virtual void OnReconnecting() {}
    virtual void OnRejoinedRoom() {}
    virtual void OnMasterClientSwitched(const PlayerInfo& /*newMaster*/) {}
    virtual void OnPlayerPropertiesUpdate(const PlayerInfo& /*target*/, const Properties& /*changed*/) {}
    virtual void OnRoomPropertiesUpdate(const Properties& /*changed*/) {}

    virtual void OnRpc(const msg::RpcEvent& /*call*/) {}
    virtual void OnInstantiate(const msg::InstantiateEvent& /*object*/) {}
    virtual void OnDestroy(int32_t /*viewId*/) {}
    virtual void OnStream(int32_t /*sender*/, int32_t /*viewId*/, std::span<const uint8_t> /*payload*/) {}
    // The master asked the room to load this level (and a late joiner is told the running one).
    virtual void OnLoadLevel(int32_t /*level*/) {}
};

}  // namespace gx
