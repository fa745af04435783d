#include "platform/network/StreamSchedule.h"

#include <algorithm>

namespace gx {

bool StreamSchedule::Accept(std::span<const uint8_t> frame, bool keyFrame, double now) {
    if (keyFrame) {
        nextKeyFrame_ = now + keepAliveSeconds;
        return true;
    }
    if (std::equal(frame.begin(), frame.end(), last_.begin(), last_.end())) {
        if (repeats_ <= 0) return false;
        --repeats_;
        return true;
    }
    last_.assign(frame.begin(), frame.end());
    repeats_ = settleRepeats;
    return true;
}

}  // namespace gx
