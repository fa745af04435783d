#include "platform/chat/ChatProtocol.h"

namespace gx {

const char* ToString(ChatErrorCode code) {
    switch (code) {
        case ChatErrorCode::Ok:
            return "ok";
        case ChatErrorCode::InvalidChannel:
            return "invalid channel name";
        case ChatErrorCode::TooManyChannels:
            return "too many channels";
        case ChatErrorCode::NotSubscribed:
            return "not subscribed to the channel";
        case ChatErrorCode::MessageTooLong:
            return "message too long";
        case ChatErrorCode::RateLimited:
            return "sending too fast";
        case ChatErrorCode::NotAllowed:
            return "not a player of this room";
        case ChatErrorCode::Count:
            break;
    }
    return "unknown";
}

}  // namespace gx
