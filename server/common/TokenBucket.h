#pragma once

#include <algorithm>

namespace gx {

// Rate limit with a burst allowance: `rate` tokens a second, at most `burst` saved up.
class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(double rate, double burst, double now)
        : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

    bool TryTake(double now, double cost = 1.0) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
        if (tokens_ < cost) return false;
        tokens_ -= cost;
        return true;
    }

private:
    double rate_ = 0;
    double burst_ = 0;
    double tokens_ = 0;
    double last_ = 0;
};

}  // namespace gx
