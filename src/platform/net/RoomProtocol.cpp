#include "platform/net/RoomProtocol.h"

namespace gx {

const char* ToString(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::None:
            return "none";
        case DisconnectReason::ClientRequest:
            return "disconnected by the client";
        case DisconnectReason::WrongProtocol:
            return "protocol version mismatch";
        case DisconnectReason::WrongAppId:
            return "application id mismatch";
        case DisconnectReason::WrongVersion:
            return "application version mismatch";
        case DisconnectReason::InvalidNickname:
            return "invalid nickname";
        case DisconnectReason::MalformedMessage:
            return "malformed message";
        case DisconnectReason::MessageTooLarge:
            return "message too large";
        case DisconnectReason::RateLimited:
            return "too many messages";
        case DisconnectReason::ServerFull:
            return "server full";
        case DisconnectReason::HandshakeTimeout:
            return "handshake timeout";
        case DisconnectReason::ServerShutdown:
            return "server shutting down";
        case DisconnectReason::Timeout:
            return "connection timed out";
        // Count is a bound and not a reason. Naming it instead of using a default label lets the
        // compiler warn when a new reason has no text here.
        case DisconnectReason::Count:
            break;
    }
    return "unknown";
}

DisconnectReason ReasonForDisconnect(uint32_t enetData, bool requestedByUs) {
    // The range is tested on the full 32-bit value, before the cast to a one-byte enum. 9 gives
    // ServerFull, but 265 would also become 9 if it were cast first. 0 means no code was given, so
    // it falls through too.
    if (enetData > 0 && enetData < static_cast<uint32_t>(DisconnectReason::Count)) {
        return static_cast<DisconnectReason>(enetData);
    }
    return requestedByUs ? DisconnectReason::ClientRequest : DisconnectReason::Timeout;
}

const char* ToString(ErrorCode code) {
    switch (code) {
        case ErrorCode::Ok:
            return "ok";
        case ErrorCode::InvalidOperation:
            return "invalid operation";
        case ErrorCode::InvalidName:
            return "invalid name";
        case ErrorCode::RoomNameTaken:
            return "room name taken";
        case ErrorCode::RoomFull:
            return "room full";
        case ErrorCode::RoomClosed:
            return "room closed";
        case ErrorCode::RoomMissing:
            return "room does not exist";
        case ErrorCode::NoMatchingRoom:
            return "no matching room";
        case ErrorCode::TooManyRooms:
            return "too many rooms";
        case ErrorCode::NotMaster:
            return "not the master client";
        case ErrorCode::InvalidTarget:
            return "invalid target";
        case ErrorCode::RejoinRefused:
            return "rejoin refused";
        case ErrorCode::Count:
            break;
    }
    return "unknown";
}

std::vector<uint8_t> EncodeStream(int32_t viewId, std::span<const uint8_t> payload) {
    ByteWriter w;
    w.WriteU8(static_cast<uint8_t>(RoomMsg::Stream));
    // A negative id wraps to a huge unsigned number, for example -1 to 4294967295, which
    // DecodeStream rejects.
    w.WriteVarU32(static_cast<uint32_t>(viewId));
    // No length is written: the payload runs to the end of the packet, so it has to come last.
    w.WriteRaw(payload);
    return w.Take();
}

bool DecodeStream(std::span<const uint8_t> packet, int32_t& viewId, std::span<const uint8_t>& payload) {
    ByteReader r(packet);
    uint8_t type = 0;
    uint32_t id = 0;
    if (!r.ReadU8(type) || type != static_cast<uint8_t>(RoomMsg::Stream) || !r.ReadVarU32(id)) return false;
    // The upper bound keeps the cast below from producing a negative id.
    if (id == 0 || id > static_cast<uint32_t>(INT32_MAX)) return false;
    viewId = static_cast<int32_t>(id);
    payload = r.Rest();
    return true;
}

std::vector<uint8_t> EncodeStreamEvent(int32_t sender, int32_t viewId, std::span<const uint8_t> payload) {
    ByteWriter w;
    w.WriteU8(static_cast<uint8_t>(RoomMsg::StreamEvent));
    w.WriteVarU32(static_cast<uint32_t>(sender));
    w.WriteVarU32(static_cast<uint32_t>(viewId));
    w.WriteRaw(payload);
    return w.Take();
}

bool DecodeStreamEvent(std::span<const uint8_t> packet, int32_t& sender, int32_t& viewId,
                       std::span<const uint8_t>& payload) {
    ByteReader r(packet);
    uint8_t type = 0;
    uint32_t s = 0, id = 0;
    if (!r.ReadU8(type) || type != static_cast<uint8_t>(RoomMsg::StreamEvent)) return false;
    if (!r.ReadVarU32(s) || !r.ReadVarU32(id)) return false;
    // Unlike DecodeStream, this accepts 0 for either id and only refuses values that don't fit an
    // int32_t.
    if (s > static_cast<uint32_t>(INT32_MAX) || id > static_cast<uint32_t>(INT32_MAX)) return false;
    sender = static_cast<int32_t>(s);
    viewId = static_cast<int32_t>(id);
    payload = r.Rest();
    return true;
}

void AppendToBatch(ByteWriter& batch, std::span<const uint8_t> message) {
    if (batch.Size() == 0) batch.WriteU8(static_cast<uint8_t>(RoomMsg::Batch));
    batch.WriteBytes(message);
}

bool SplitBatch(std::span<const uint8_t> packet, std::vector<std::span<const uint8_t>>& messages) {
    messages.clear();
    if (packet.empty() || packet[0] != static_cast<uint8_t>(RoomMsg::Batch)) return false;
    std::span<const uint8_t> rest = packet.subspan(1);
    while (!rest.empty()) {
        ByteReader r(rest);
        uint32_t length = 0;
        if (!r.ReadVarU32(length) || length == 0 || length > r.Remaining()) break;
        std::span<const uint8_t> message = r.Rest().first(length);
        if (message[0] == static_cast<uint8_t>(RoomMsg::Batch)) break;
        messages.push_back(message);
        rest = r.Rest().subspan(length);
    }
    if (rest.empty() && !messages.empty()) return true;
    messages.clear();
    return false;
}

}  // namespace gx
