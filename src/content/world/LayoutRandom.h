#pragma once

#include <algorithm>
#include <cstdint>

namespace gx::content {

// The layout's own generator: the same seed gives the same city on every machine and every run,
// whatever the game's random source is doing (std distributions are not portable).
class LayoutRandom {
public:
    explicit LayoutRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    int Index(int count) { return std::min(static_cast<int>(Value() * count), count - 1); }

private:
    uint64_t state_;
};

}  // namespace gx::content
